#!/usr/bin/env python3
"""Checks that a section of the README lists exactly the Debian packages that built
binaries need on another machine: the packages of the libraries they link (their
NEEDED entries) and of the system libraries they open at run time by name (JUCE's X
extensions, SQLite, libsndfile ...), found as library names among their strings and,
since an optimised build may write a short name into its code instead of keeping it as
a string, in the library-name constants of the sources it is built from.

    check_runtime_packages.py README SECTION BINARY... [--sources FOLDER...]

SECTION is the README's heading; the packages named in its list items before a colon
("- `package`, `package`: what for") are the listed ones. A library that lies beside a binary is the binary's own, not a package's.
The binaries must be built as they are installed: the linker keeps only the libraries
a binary uses, and a debug build uses more of them.
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

LIBRARY_NAME = re.compile(rb"(?<![\w.+-])(lib[\w+-]+(?:\.[\w+-]+)*?\.so(?:\.\d+)*)(?=\x00)")
LIST_ITEM = re.compile(r"^\s*[-*] ([^:]*)")
PACKAGE = re.compile(r"`([a-z0-9][a-z0-9+.-]+)`")
HEADING = re.compile(r"^(#+) (.*)$")


def Fail(inMessage):
    sys.exit("check_runtime_packages: " + inMessage)


def ListedPackages(inReadme, inSection):
    packages = set()
    level = None
    for line in Path(inReadme).read_text().splitlines():
        heading = HEADING.match(line)
        if heading and level is not None and len(heading.group(1)) <= level:
            break
        if heading and heading.group(2).strip() == inSection:
            level = len(heading.group(1))
        elif level is not None:
            item = LIST_ITEM.match(line)
            if item:
                packages.update(PACKAGE.findall(item.group(1)))
    if level is None:
        Fail(f"{inReadme} has no section \"{inSection}\"")
    return packages


def NeededLibraries(inBinary):
    dynamic = subprocess.run(["readelf", "-d", str(inBinary)], capture_output=True, text=True)
    if dynamic.returncode != 0:
        Fail(f"readelf cannot read {inBinary}: {dynamic.stderr.strip()}")
    return set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic.stdout))


def OpenedLibraries(inBinary):
    return {name.decode() for name in LIBRARY_NAME.findall(Path(inBinary).read_bytes())}


SOURCE_LIBRARY_NAME = re.compile(r'"(lib[\w+-]+(?:\.[\w+-]+)*?\.so(?:\.\d+)*)"')


def SourceLibraries(inFolders):
    names = set()
    for folder in inFolders:
        for source in sorted(Path(folder).rglob("*")):
            if source.suffix in (".h", ".cpp"):
                names.update(SOURCE_LIBRARY_NAME.findall(source.read_text(encoding="utf-8", errors="replace")))
    return names


def SystemLibraries():
    """The loader's cache: each library name with the path it loads for x86-64."""
    cache = subprocess.run(["ldconfig", "-p"], capture_output=True, text=True).stdout
    paths = {}
    for name, flags, path in re.findall(r"^\s*(\S+) \(([^)]*)\) => (\S+)$", cache, re.M):
        if "x86-64" in flags:
            paths.setdefault(name, path)
    return paths


def PackageOf(inPath):
    # With a merged /usr, dpkg knows a library by the path its package put it at, in
    # /lib or in /usr/lib. The name itself first: a development package's unversioned
    # link is that package's, not the library's.
    candidates = []
    for path in (str(inPath), str(Path(inPath).resolve())):
        bare = re.sub(r"^/usr/lib/", "/lib/", path)
        candidates += [path, bare, "/usr" + bare]
    for candidate in candidates:
        owner = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if owner.returncode == 0:
            return owner.stdout.split(":")[0].strip()
    return None


def NeededPackages(inBinaries, inSourceLibraries):
    system = SystemLibraries()
    needs = {}
    for binary in inBinaries:
        own = {path.name for path in Path(binary).parent.iterdir()}
        for library in NeededLibraries(binary) | OpenedLibraries(binary) | inSourceLibraries:
            if library in own:
                continue
            if library not in system:
                Fail(f"{binary.name} needs {library}, which is not installed here: its package is unknown")
            package = PackageOf(system[library])
            if package is None:
                Fail(f"{binary.name} needs {library} ({system[library]}), which no package installed")
            needs.setdefault(package, set()).add(library)
    return needs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("readme")
    parser.add_argument("section")
    parser.add_argument("binaries", nargs="+", type=Path)
    parser.add_argument("--sources", nargs="*", default=[], type=Path)
    arguments = parser.parse_args()

    listed = ListedPackages(arguments.readme, arguments.section)
    needed = NeededPackages(arguments.binaries, SourceLibraries(arguments.sources))
    problems = []
    for package in sorted(set(needed) - listed):
        problems.append(f"{package} is needed ({', '.join(sorted(needed[package]))}) but not listed")
    for package in sorted(listed - set(needed)):
        problems.append(f"{package} is listed but no library of it is linked or opened")
    for problem in problems:
        print(f"check_runtime_packages: \"{arguments.section}\": {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
