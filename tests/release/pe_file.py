"""Reads what the release checks need from a Windows exe: its headers, its checksum, its version resource and
its icon.

Every read is bounds-checked: a file that is not the PE it should be raises PeError instead of yielding
zeros that a check might take for a pass.
"""

import struct

IMAGE_FILE_RELOCS_STRIPPED = 0x0001
IMAGE_FILE_LARGE_ADDRESS_AWARE = 0x0020
IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA = 0x0020
IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE = 0x0040
IMAGE_DLLCHARACTERISTICS_NX_COMPAT = 0x0100
IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE = 0x8000

PE32_MAGIC = 0x10B
PE32_PLUS_MAGIC = 0x20B

RESOURCE_DIRECTORY = 2
BASE_RELOCATION_DIRECTORY = 5
RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD


class PeError(Exception):
    pass


def _unpack(fmt, data, offset):
    size = struct.calcsize(fmt)
    if offset < 0 or offset + size > len(data):
        raise PeError(f"read of {size} bytes at {offset:#x} runs past the end ({len(data):#x})")
    return struct.unpack_from(fmt, data, offset)


class PeFile:
    def __init__(self, data):
        self.data = bytes(data)
        if _unpack("<2s", self.data, 0)[0] != b"MZ":
            raise PeError("no MZ header")
        pe = _unpack("<I", self.data, 0x3C)[0]
        if _unpack("<4s", self.data, pe)[0] != b"PE\0\0":
            raise PeError("no PE signature")
        (_, sections, self.timestamp, _, _, optional_size, self.characteristics) = _unpack("<HHIIIHH", self.data, pe + 4)
        self.optional = pe + 24
        self.magic = _unpack("<H", self.data, self.optional)[0]
        if self.magic not in (PE32_MAGIC, PE32_PLUS_MAGIC):
            raise PeError(f"unknown optional header magic {self.magic:#x}")
        # Both optional header formats hold these at the same offsets.
        self.os_version = _unpack("<HH", self.data, self.optional + 40)
        self.subsystem_version = _unpack("<HH", self.data, self.optional + 48)
        self.checksum_offset = self.optional + 64
        self.checksum = _unpack("<I", self.data, self.checksum_offset)[0]
        self.dll_characteristics = _unpack("<H", self.data, self.optional + 70)[0]
        directories = self.optional + (96 if self.magic == PE32_MAGIC else 112)
        count = _unpack("<I", self.data, directories - 4)[0]
        self.directories = [_unpack("<II", self.data, directories + 8 * i) for i in range(count)]
        table = self.optional + optional_size
        self.sections = [_unpack("<8sIIII", self.data, table + 40 * i) for i in range(sections)]

    @property
    def is_64_bit(self):
        return self.magic == PE32_PLUS_MAGIC

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset_of(self, rva):
        for _, virtual_size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw_offset + rva - address
        raise PeError(f"address {rva:#x} lies in no section")

    def computed_checksum(self):
        """The image checksum as the loader and ld compute it: 16-bit sums with the carry folded back in,
        the checksum field itself left out, plus the file's length."""
        data = self.data[: self.checksum_offset] + b"\0\0\0\0" + self.data[self.checksum_offset + 4 :]
        if len(data) % 2:
            data += b"\0"
        total = 0
        for (word,) in struct.iter_unpack("<H", data):
            total += word
            total = (total & 0xFFFF) + (total >> 16)
        return ((total + (total >> 16)) & 0xFFFF) + len(self.data)

    def resource(self, type_id, name_id=None):
        """The bytes of the first resource of a numbered type, of any name or of the numbered name given, in any
        language; None if none."""
        rva, size = self.directory(RESOURCE_DIRECTORY)
        if not rva or not size:
            return None
        root = self.offset_of(rva)
        entry = self._directory_entry(root, root, type_id)
        for wanted in (name_id, None):  # name, then language
            if entry is None:
                return None
            entry = self._directory_entry(root, root + (entry & 0x7FFFFFFF), wanted)
        if entry is None or entry & 0x80000000:
            raise PeError("resource tree deeper than type, name, language")
        data_rva, data_size, _, _ = _unpack("<IIII", self.data, root + entry)
        start = self.offset_of(data_rva)
        if start + data_size > len(self.data):
            raise PeError("resource data runs past the end of the file")
        return self.data[start : start + data_size]

    def _directory_entry(self, root, directory, wanted_id):
        named, numbered = _unpack("<HH", self.data, directory + 12)
        for i in range(named + numbered):
            name, target = _unpack("<II", self.data, directory + 16 + 8 * i)
            if wanted_id is None or (not name & 0x80000000 and name == wanted_id):
                return target
        return None


def parse_version_info(block):
    """A version resource as (fixed file info fields, {string table key: {name: value}}, translations)."""
    key, value, children, _ = _version_node(block, 0)
    if key != "VS_VERSION_INFO":
        raise PeError(f"version resource starts with {key!r}")
    if len(value) != 52:
        raise PeError(f"fixed file info of {len(value)} bytes")
    fields = struct.unpack("<13I", value)
    if fields[0] != FIXED_FILE_INFO_SIGNATURE:
        raise PeError(f"fixed file info signature {fields[0]:#x}")
    fixed = dict(
        zip(
            ("file_version_ms", "file_version_ls", "product_version_ms", "product_version_ls", "flags_mask",
             "flags", "os", "type", "subtype", "date_ms", "date_ls"),
            fields[2:],
        )
    )
    tables, translations = {}, []
    for child_key, _, grandchildren in children:
        if child_key == "StringFileInfo":
            for table_key, _, strings in grandchildren:
                tables[table_key] = {name: text for name, text, _ in strings}
        elif child_key == "VarFileInfo":
            for _, var_value, _ in grandchildren:
                translations += list(struct.iter_unpack("<HH", var_value))
    return fixed, tables, translations


def _align(offset):
    return (offset + 3) & ~3


def _version_node(block, start):
    length, value_length, is_text = _unpack("<HHH", block, start)
    end = start + length
    if length < 6 or end > len(block):
        raise PeError(f"version node at {start:#x} of length {length} does not fit")
    key_end = start + 6
    while _unpack("<H", block, key_end)[0]:
        key_end += 2
    key = block[start + 6 : key_end].decode("utf-16-le")
    offset = _align(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    raw_value = block[offset : offset + value_size]
    value = raw_value.decode("utf-16-le").rstrip("\0") if is_text else raw_value
    offset = _align(offset + value_size)
    children = []
    while offset < end:
        child = _version_node(block, offset)
        children.append(child[:3])
        offset = _align(child[3])
    return key, value, children, end
