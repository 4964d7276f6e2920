#!/usr/bin/env python3
"""Checks a release zip: exactly the program, the README and the licence; the program is the built one,
stripped, and passes the exe checks; the SHA256SUMS beside the zip verifies it.

    check_package.py ZIP --exe BUILT_EXE --strip STRIP --readme README.md --license LICENSE --version 1.0.0
"""

import argparse
import os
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


def sums_problems(package):
    folder, name = os.path.split(os.path.abspath(package))
    sums = os.path.join(folder, "SHA256SUMS")
    if not os.path.exists(sums):
        return [f"there is no {sums}"]
    with open(sums, encoding="utf-8") as f:
        listed = [line.split(None, 1)[-1].lstrip("*").strip() for line in f if line.strip()]
    if name not in listed:
        return [f"{sums} does not list {name} (it lists {listed})"]
    result = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=folder,
                            capture_output=True, text=True)
    if result.returncode:
        return [f"sha256sum --check fails: {(result.stdout + result.stderr).strip()}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zip")
    for option in ("--exe", "--strip", "--readme", "--license", "--version"):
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
        found = zip_problems(args.zip, expected, args.version, copyright) + sums_problems(args.zip)
    for problem in found:
        print(f"FAIL {problem}")
    if not found:
        print(f"ok   {args.zip}: {', '.join(CONTENTS)}; the exe is the built one stripped; SHA256SUMS verifies")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
