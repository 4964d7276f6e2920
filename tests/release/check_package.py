#!/usr/bin/env python3
"""Checks a release zip: exactly the program, the README and the licence; the program is the built one,
stripped, and passes the exe checks; the SHA256SUMS beside the zip verifies it with the README's own command, run
beside that one zip alone, as a person who downloaded one of the release's zips runs it.

    check_package.py ZIP --exe BUILT_EXE --strip STRIP --readme README.md --license LICENSE --version 1.0.0
                     --other-zip NAME

The release's SHA256SUMS lists both builds' zips: NAME, the other build's, is listed beside the zip's own line
and is not there.
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import zipfile

import check_exe

CONTENTS = ["LICENSE", "README.md", "Vantrel.exe"]


def stripped(strip, exe):
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "Vantrel.exe")
        env = dict(os.environ, SOURCE_DATE_EPOCH="0")
        subprocess.run([strip, "-o", out, exe], check=True, env=env)
        with open(out, "rb") as f:
            return f.read()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def zip_problems(package, expected, version, copyright):
    with zipfile.ZipFile(package) as archive:
        names = sorted(archive.namelist())
        if names != CONTENTS:
            return [f"the zip holds {names}, not {CONTENTS}"]
        problems = [f"{name} in the zip differs from {name} built or in the tree"
                    for name in CONTENTS if archive.read(name) != expected[name]]
        exe = archive.read("Vantrel.exe")
    return problems + [f"Vantrel.exe in the zip: {p}" for p in check_exe.problems(exe, version, copyright)]


def readme_sum_command(readme):
    """The checksum command the README gives a user, as its words."""
    found = re.search(r"`(sha256sum [^`]*SHA256SUMS)`", readme)
    return shlex.split(found.group(1)) if found else None


def sums_problems(package, command, other_zip):
    folder, name = os.path.split(os.path.abspath(package))
    sums = os.path.join(folder, "SHA256SUMS")
    if not os.path.exists(sums):
        return [f"there is no {sums}"]
    with open(sums, encoding="utf-8") as f:
        lines = [line for line in f if line.strip()]
    listed = [line.split(None, 1)[-1].lstrip("*").strip() for line in lines]
    if name not in listed:
        return [f"{sums} does not list {name} (it lists {listed})"]
    if command is None:
        return ["the README gives no sha256sum command for SHA256SUMS"]
    with tempfile.TemporaryDirectory() as alone:
        shutil.copy(package, alone)
        with open(os.path.join(alone, "SHA256SUMS"), "w", encoding="utf-8") as f:
            f.writelines(lines)
            f.write(f"{'0' * 64}  {other_zip}\n")
        result = subprocess.run(command, cwd=alone, capture_output=True, text=True)
    if result.returncode or f"{name}: OK" not in result.stdout:
        return [f"{' '.join(command)} beside {name} alone fails: {(result.stdout + result.stderr).strip()}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zip")
    for option in ("--exe", "--strip", "--readme", "--license", "--version", "--other-zip"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    expected = {
        "LICENSE": read(args.license),
        "README.md": read(args.readme),
        "Vantrel.exe": stripped(args.strip, args.exe),
    }
    copyright = check_exe.copyright_line(expected["LICENSE"].decode("utf-8"))
    if not os.path.exists(args.zip):
        found = [f"there is no {args.zip}"]
    else:
        command = readme_sum_command(expected["README.md"].decode("utf-8"))
        found = zip_problems(args.zip, expected, args.version, copyright) + sums_problems(args.zip, command,
                                                                                           args.other_zip)
    for problem in found:
        print(f"FAIL {problem}")
    if not found:
        print(f"ok   {args.zip}: {', '.join(CONTENTS)}; the exe is the built one stripped; the README's command "
              "verifies it beside the zip alone")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
