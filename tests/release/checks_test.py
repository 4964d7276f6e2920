#!/usr/bin/env python3
"""The release checks must see each fault they are there for: each case below takes the real built exe
(or a zip made from it), breaks one thing, and expects that thing among the problems reported.

    checks_test.py BUILT_EXE STRIP README.md LICENSE VERSION
"""

import hashlib
import os
import struct
import sys
import tempfile
import unittest
import zipfile

import check_exe
import check_package
import pe_file
from pe_file import PeFile

EXE, STRIP, README, LICENSE, VERSION = sys.argv[1:6]


def read(path):
    with open(path, "rb") as f:
        return f.read()


BUILT = read(EXE)
COPYRIGHT = check_exe.copyright_line(read(LICENSE).decode("utf-8"))


def with_valid_checksum(data):
    """A fault in one field should not hide behind a wrong checksum: sum the broken file afresh."""
    pe = PeFile(data)
    data = bytearray(data)
    struct.pack_into("<I", data, pe.checksum_offset, pe.computed_checksum())
    return bytes(data)


def patch(data, offset, fmt, change):
    data = bytearray(data)
    (value,) = struct.unpack_from(fmt, data, offset)
    struct.pack_into(fmt, data, offset, change(value))
    return with_valid_checksum(data)


def clear_dll_flag(flag):
    return lambda data: patch(data, PeFile(data).optional + 70, "<H", lambda v: v & ~flag)


def set_file_flag(flag):
    return lambda data: patch(data, PeFile(data).optional - 2, "<H", lambda v: v | flag)


def clear_file_flag(flag):
    return lambda data: patch(data, PeFile(data).optional - 2, "<H", lambda v: v & ~flag)


def set_version(field_offset, major, minor):
    """Writes a major.minor pair of the optional header, such as the subsystem version at offset 48."""
    return lambda data: patch(data, PeFile(data).optional + field_offset, "<I", lambda v: minor << 16 | major)


SUBSYSTEM_VERSION, OS_VERSION = 48, 40


def drop_relocations(data):
    pe = PeFile(data)
    size_field = pe.optional + (96 if not pe.is_64_bit else 112) + 8 * pe_file.BASE_RELOCATION_DIRECTORY + 4
    return patch(data, size_field, "<I", lambda v: 0)


def stamp_time(data):
    return patch(data, PeFile(data).optional - 24 + 8, "<I", lambda v: 0x6B221E1D)


def break_checksum(data):
    pe = PeFile(data)
    data = bytearray(data)
    struct.pack_into("<I", data, pe.checksum_offset, pe.checksum ^ 1)
    return bytes(data)


def replace_once(old, new):
    def change(data):
        assert data.count(old) == 1, f"{old!r} occurs {data.count(old)} times"
        return with_valid_checksum(data.replace(old, new))

    return change


def renumber_resource(type_id):
    """Files the resources of a type under another type, as if the resource script had lost them."""

    def change(data):
        pe = PeFile(data)
        root = pe.offset_of(pe.directory(pe_file.RESOURCE_DIRECTORY)[0])
        named, numbered = struct.unpack_from("<HH", data, root + 12)
        for i in range(named + numbered):
            entry = root + 16 + 8 * i
            if struct.unpack_from("<I", data, entry)[0] == type_id:
                return patch(data, entry, "<I", lambda v: 0x7FFF)
        raise AssertionError(f"the built exe has no resource of type {type_id} to renumber")

    return change


def patch_icon_group(offset, fmt, change):
    """Changes a field of the icon's directory: its count at 4, an image's entry at 6 + 14 * its index."""

    def fault(data):
        group = PeFile(data).resource(pe_file.RT_GROUP_ICON)
        assert data.count(group) == 1, "the icon's directory is not unique in the file"
        return patch(data, data.index(group) + offset, fmt, change)

    return fault


def other_version(version):
    return version[:-1] + ("1" if version[-1] != "1" else "2")


def restring_version(data):
    """Changes the version strings alone, leaving the fixed numbers as they are."""
    block = PeFile(data).resource(pe_file.RT_VERSION)
    start = data.index(block)
    old, new = (v.encode("utf-16-le") + b"\0\0" for v in (VERSION, other_version(VERSION)))
    assert block.count(old) == 2, "FileVersion and ProductVersion should both hold the version"
    return with_valid_checksum(data[:start] + block.replace(old, new) + data[start + len(block) :])


def put_path_into_stub(data):
    stub = b"This program cannot be run in DOS mode."
    path = b"/home/me/vantrel/app/".ljust(len(stub), b"\0")
    return replace_once(stub, path)(data)


class ExeChecks(unittest.TestCase):
    def test_the_built_exe_passes(self):
        self.assertEqual(check_exe.problems(BUILT, VERSION, COPYRIGHT), [])

    def test_each_fault_is_reported(self):
        cases = [
            # (what is broken, how, a text the report must hold)
            ("no ASLR", clear_dll_flag(pe_file.IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE), "DYNAMIC_BASE is not set"),
            ("no DEP", clear_dll_flag(pe_file.IMAGE_DLLCHARACTERISTICS_NX_COMPAT), "NX_COMPAT is not set"),
            ("not Terminal Server aware", clear_dll_flag(pe_file.IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE),
             "TERMINAL_SERVER_AWARE is not set"),
            ("relocations marked stripped", set_file_flag(pe_file.IMAGE_FILE_RELOCS_STRIPPED),
             "relocations are stripped"),
            ("no relocation table", drop_relocations, "no base relocation table"),
            ("not large address aware", clear_file_flag(pe_file.IMAGE_FILE_LARGE_ADDRESS_AWARE),
             "LARGE_ADDRESS_AWARE is not set"),
            # The linker's own defaults, 4.0 for a 32-bit exe and 5.2 for a 64-bit one, and a version that
            # Windows 7 would refuse to start.
            ("the 32-bit linker's subsystem version", set_version(SUBSYSTEM_VERSION, 4, 0),
             "the subsystem version is 4.0, not 6.1"),
            ("the 64-bit linker's subsystem version", set_version(SUBSYSTEM_VERSION, 5, 2),
             "the subsystem version is 5.2, not 6.1"),
            ("a subsystem newer than Windows 7", set_version(SUBSYSTEM_VERSION, 6, 2),
             "the subsystem version is 6.2, not 6.1"),
            ("the linker's OS version", set_version(OS_VERSION, 4, 0), "the OS version is 4.0, not 6.1"),
            ("a link time", stamp_time, "timestamp is 0x6b221e1d"),
            ("a stale checksum", break_checksum, "the checksum is"),
            ("no version resource", renumber_resource(pe_file.RT_VERSION), "there is no version resource"),
            ("no icon", renumber_resource(pe_file.RT_GROUP_ICON), "there is no icon"),
            ("the tall image alone, stretched into every slot", patch_icon_group(4, "<H", lambda count: 1),
             "the icon's images are [(106, 128)], not"),
            ("an entry that says another size than its image", patch_icon_group(6 + 14 * 1, "<B", lambda w: w + 1),
             "the icon's 17 x 16 image is (16, 16)"),
            ("another OriginalFilename",
             replace_once("Vantrel.exe".encode("utf-16-le"), "Vantrel.com".encode("utf-16-le")),
             "OriginalFilename is 'Vantrel.com'"),
            ("a build path", put_path_into_stub, "the build path /home/me/vantrel/app/ is in the file"),
            ("not a PE file", lambda data: data[:0x100], "not a readable PE file"),
            ("an empty file", lambda data: b"", "not a readable PE file"),
        ]
        if PeFile(BUILT).is_64_bit:
            cases.append(("no high-entropy ASLR", clear_dll_flag(pe_file.IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA),
                          "HIGH_ENTROPY_VA is not set"))
        cases.append(("strings of another version", restring_version, f"FileVersion is {other_version(VERSION)!r}"))
        for name, fault, expected in cases:
            with self.subTest(name):
                found = check_exe.problems(fault(BUILT), VERSION, COPYRIGHT, ["/home/me/vantrel/app/"])
                self.assertTrue(any(expected in p for p in found), f"{expected!r} not among {found}")

    def test_another_project_version_is_reported(self):
        found = check_exe.problems(BUILT, VERSION + ".7", COPYRIGHT)
        self.assertIn(f"FileVersion is {VERSION!r}, not {VERSION + '.7'!r}", found)
        self.assertTrue(any(p.startswith("fixed file_version_ls") for p in found), found)


class PackageChecks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.expected = {
            "LICENSE": read(LICENSE),
            "README.md": read(README),
            "Vantrel.exe": check_package.stripped(STRIP, EXE),
        }
        self.zip = os.path.join(self.folder.name, "Vantrel-test.zip")

    def tearDown(self):
        self.folder.cleanup()

    def make(self, contents, sums=True):
        with zipfile.ZipFile(self.zip, "w") as archive:
            for name, data in contents.items():
                archive.writestr(name, data)
        if sums:
            digest = hashlib.sha256(read(self.zip)).hexdigest()
            with open(os.path.join(self.folder.name, "SHA256SUMS"), "w") as f:
                f.write(f"{digest}  Vantrel-test.zip\n")

    def problems(self, command=None):
        command = command or check_package.readme_sum_command(self.expected["README.md"].decode("utf-8"))
        return check_package.zip_problems(self.zip, self.expected, VERSION, COPYRIGHT) + check_package.sums_problems(
            self.zip, command, "Vantrel-other.zip")

    def test_a_good_package_passes(self):
        self.make(self.expected)
        self.assertEqual(self.problems(), [])

    def test_each_fault_is_reported(self):
        def without(name):
            return {k: v for k, v in self.expected.items() if k != name}

        def write_sums(text):
            with open(os.path.join(self.folder.name, "SHA256SUMS"), "w") as f:
                f.write(text)

        cases = [
            # (what is broken, zip contents, what then happens to SHA256SUMS, a text the report must hold)
            ("a file too many", dict(self.expected, **{"Vantrel.pdb": b"x"}), None, "the zip holds"),
            ("no licence", without("LICENSE"), None, "the zip holds"),
            ("in a folder", {"Vantrel/" + k: v for k, v in self.expected.items()}, None, "the zip holds"),
            ("the exe unstripped", dict(self.expected, **{"Vantrel.exe": BUILT}), None,
             "Vantrel.exe in the zip differs"),
            ("another README", dict(self.expected, **{"README.md": b"# other\n"}), None,
             "README.md in the zip differs"),
            ("no SHA256SUMS", self.expected, lambda: os.remove(os.path.join(self.folder.name, "SHA256SUMS")),
             "there is no"),
            ("an empty SHA256SUMS", self.expected, lambda: write_sums(""), "does not list Vantrel-test.zip"),
            ("a wrong sum", self.expected, lambda: write_sums("0" * 64 + "  Vantrel-test.zip\n"),
             "beside Vantrel-test.zip alone fails"),
        ]
        for name, contents, spoil_sums, expected in cases:
            with self.subTest(name):
                self.make(contents)
                if spoil_sums:
                    spoil_sums()
                found = self.problems()
                self.assertTrue(any(expected in p for p in found), f"{expected!r} not among {found}")

    # The release's SHA256SUMS lists both builds' zips, and a user downloads one: the README's command must verify
    # it all the same, where the plain `sha256sum -c` says "FAILED open or read" of the other.
    def test_the_readmes_command_must_verify_one_zip_alone(self):
        self.assertEqual(check_package.readme_sum_command(read(README).decode("utf-8")),
                         ["sha256sum", "-c", "--ignore-missing", "SHA256SUMS"])
        self.make(self.expected)
        cases = [
            # (what is broken, the command the README gives, a text the report must hold)
            ("the command without --ignore-missing", ["sha256sum", "-c", "SHA256SUMS"],
             "sha256sum -c SHA256SUMS beside Vantrel-test.zip alone fails"),
            ("no command at all", None, "the README gives no sha256sum command"),
        ]
        for name, command, expected in cases:
            with self.subTest(name):
                found = check_package.sums_problems(self.zip, command, "Vantrel-other.zip")
                self.assertTrue(any(expected in p for p in found), f"{expected!r} not among {found}")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
