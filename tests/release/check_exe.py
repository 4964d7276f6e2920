#!/usr/bin/env python3
"""Checks a built Vantrel.exe as it will be shipped: hardening flags, the Terminal Server mark, the address space,
the oldest Windows it says it runs on, a link that any build reproduces, the version resource and the icon's images.

    check_exe.py EXE --version 1.0.0 --license LICENSE [--no-path DIR]...

Prints one line per check and exits non-zero if any fails, including when the thing to check is missing.
"""

import argparse
import struct
import sys

import pe_file
from pe_file import PeError, PeFile

VOS_NT_WINDOWS32 = 0x40004
VFT_APP = 0x1
STRING_TABLE = "040904B0"  # US English, Unicode
TRANSLATION = (0x0409, 1200)


def copyright_line(license_text):
    for line in license_text.splitlines():
        if line.startswith("Copyright "):
            return line
    raise ValueError("the licence has no copyright line")


def expected_strings(version, copyright):
    return {
        "FileDescription": "Vantrel",
        "FileVersion": version,
        "InternalName": "Vantrel",
        "LegalCopyright": copyright,
        "OriginalFilename": "Vantrel.exe",
        "ProductName": "Vantrel",
        "ProductVersion": version,
    }


def version_numbers(version):
    parts = [int(p) for p in version.split(".")]
    if not 1 <= len(parts) <= 4:
        raise ValueError(f"version {version!r} does not have one to four numbers")
    parts += [0] * (4 - len(parts))
    return (parts[0] << 16 | parts[1], parts[2] << 16 | parts[3])


# Windows 7, the oldest Windows Vantrel supports; below 6.0 Windows keeps older frame metrics for the program.
OLDEST_WINDOWS = (6, 1)


def header_problems(pe):
    wanted = [("DYNAMIC_BASE", pe_file.IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE),
              ("NX_COMPAT", pe_file.IMAGE_DLLCHARACTERISTICS_NX_COMPAT),
              # Without it a Remote Desktop host loads the exe with compatibility changes that slow it.
              ("TERMINAL_SERVER_AWARE", pe_file.IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE)]
    if pe.is_64_bit:
        wanted.append(("HIGH_ENTROPY_VA", pe_file.IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA))
    problems = [f"{name} is not set" for name, flag in wanted if not pe.dll_characteristics & flag]
    # Without its relocations the loader cannot move the image, whatever DYNAMIC_BASE says.
    if pe.characteristics & pe_file.IMAGE_FILE_RELOCS_STRIPPED:
        problems.append("relocations are stripped")
    if not pe.directory(pe_file.BASE_RELOCATION_DIRECTORY)[1]:
        problems.append("there is no base relocation table")
    # The log grows for as long as the program runs: a 32-bit one may then use 4 GB on 64-bit Windows.
    if not pe.characteristics & pe_file.IMAGE_FILE_LARGE_ADDRESS_AWARE:
        problems.append("LARGE_ADDRESS_AWARE is not set")
    for name, version in (("subsystem", pe.subsystem_version), ("OS", pe.os_version)):
        if version != OLDEST_WINDOWS:
            problems.append(f"the {name} version is {version[0]}.{version[1]}, not 6.1")
    if pe.timestamp:
        problems.append(f"the link timestamp is {pe.timestamp:#x}, not 0")
    computed = pe.computed_checksum()
    if pe.checksum != computed:
        problems.append(f"the checksum is {pe.checksum:#x}, the file sums to {computed:#x}")
    return problems


def version_problems(pe, version, copyright):
    block = pe.resource(pe_file.RT_VERSION)
    if block is None:
        return ["there is no version resource"]
    fixed, tables, translations = pe_file.parse_version_info(block)
    ms, ls = version_numbers(version)
    problems = []
    for field, want in (("file_version_ms", ms), ("file_version_ls", ls), ("product_version_ms", ms),
                        ("product_version_ls", ls), ("flags", 0), ("os", VOS_NT_WINDOWS32), ("type", VFT_APP)):
        if fixed[field] != want:
            problems.append(f"fixed {field} is {fixed[field]:#x}, not {want:#x}")
    if list(tables) != [STRING_TABLE]:
        problems.append(f"string tables are {list(tables)}, not [{STRING_TABLE!r}]")
    strings = tables.get(STRING_TABLE, {})
    for name, want in expected_strings(version, copyright).items():
        if strings.get(name) != want:
            problems.append(f"{name} is {strings.get(name)!r}, not {want!r}")
    for name in sorted(set(strings) - set(expected_strings(version, copyright))):
        problems.append(f"unexpected string {name}")
    if translations != [TRANSLATION]:
        problems.append(f"translations are {translations}, not [{TRANSLATION}]")
    return problems


# The program's own tall picture, then the squares of Windows' icon slots: the title bar's, the taskbar's, a
# window's small and big icons at 100 to 500 %, and Explorer's largest. Written out here rather than read from the
# icon's script, so that the check holds the script to them.
ICON_SIZES = [(106, 128)] + [(side, side) for side in (16, 20, 24, 28, 30, 32, 36, 40, 48, 56, 60, 64, 72, 80, 96,
                                                         112, 128, 144, 160, 256)]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def icon_image_size(image):
    """The size an icon image says it is: a PNG's header, or a bitmap's, whose height counts the mask too."""
    if len(image) < 24:
        raise PeError(f"an icon image of {len(image)} bytes")
    if image.startswith(PNG_SIGNATURE):
        return struct.unpack_from(">II", image, 16)
    width, double_height = struct.unpack_from("<ii", image, 4)
    return width, double_height // 2


def icon_problems(pe):
    group = pe.resource(pe_file.RT_GROUP_ICON)
    if group is None:
        return ["there is no icon"]
    count = struct.unpack_from("<H", group, 4)[0] if len(group) >= 6 else 0
    if len(group) < 6 + 14 * count:
        raise PeError(f"an icon group of {len(group)} bytes for {count} images")
    problems = []
    sizes = []
    for i in range(count):
        width, height, _, _, _, _, _, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        # A side of 256 is written as 0.
        size = (width or 256, height or 256)
        sizes.append(size)
        image = pe.resource(pe_file.RT_ICON, image_id)
        if image is None:
            problems.append(f"the icon's {size[0]} x {size[1]} image {image_id} is missing")
        elif icon_image_size(image) != size:
            problems.append(f"the icon's {size[0]} x {size[1]} image is {icon_image_size(image)}")
    if sizes != ICON_SIZES:
        problems.append(f"the icon's images are {sizes}, not {ICON_SIZES}")
    return problems


def path_problems(data, paths):
    problems = []
    for path in paths:
        for encoding in ("utf-8", "utf-16-le"):
            if path.encode(encoding) in data:
                problems.append(f"the build path {path} is in the file ({encoding})")
    return problems


def problems(data, version, copyright, paths=()):
    try:
        pe = PeFile(data)
        return (header_problems(pe) + version_problems(pe, version, copyright) + icon_problems(pe)
                + path_problems(data, paths))
    except PeError as error:
        return [f"not a readable PE file: {error}"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--version", required=True)
    parser.add_argument("--license", required=True)
    parser.add_argument("--no-path", action="append", default=[])
    args = parser.parse_args()
    with open(args.exe, "rb") as f:
        data = f.read()
    with open(args.license, encoding="utf-8") as f:
        copyright = copyright_line(f.read())
    found = problems(data, args.version, copyright, args.no_path)
    for problem in found:
        print(f"FAIL {problem}")
    if not found:
        print(f"ok   {args.exe}: ASLR, DEP, Terminal Server aware, large addresses, Windows 7, no timestamp, checksum, version {args.version},"
              " an icon for every slot, no build path")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
