#!/usr/bin/env python3
"""Checks that every program the tests call is installed, and installed by
tools/install-deps.sh --tests: a missing one is named here, before a test fails
on it with an assertion that does not say why.

The programs are listed in tools/data/test_programs.tsv with their packages. The
test sources' command lines are read too, so that a test that starts calling a
program the list does not name fails this check on the machine that has it.
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LIST = ROOT / "tools" / "data" / "test_programs.tsv"
SCRIPT = ROOT / "tools" / "install-deps.sh"

# A line that runs a command, and the first word of a string literal on it.
COMMAND_LINE = re.compile(r"std::system\(|popen\(|RunCommand\(|\bcommand\s*=")
LEADING_WORD = re.compile(r'(?<!\\)"([A-Za-z][\w.+-]*) ')


def ReadList():
    programs = {}
    for line in LIST.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            program, package = line.split("\t")[:2]
            programs[program] = package
    return programs


def ScriptPackages():
    text = SCRIPT.read_text()
    packages = set()
    for name in ("build_packages", "test_packages"):
        match = re.search(name + r"=\((.*?)\)", text, re.S)
        if not match:
            sys.exit(f"check_test_programs: {SCRIPT} has no {name} list")
        packages.update(match.group(1).split())
    return packages


def IsInstalled(inProgram):
    if inProgram.startswith("/"):
        return Path(inProgram).exists()
    return shutil.which(inProgram) is not None


def IsEssential(inProgram):
    """A program of an Essential or required package (coreutils, bash, mount, passwd,
    ...) is on every Debian system."""
    path = shutil.which(inProgram)
    if path is None:
        return False
    resolved = str(Path(path).resolve())
    # With a merged /usr, dpkg still knows the Essential programs by their /bin path.
    for candidate in (resolved, re.sub(r"^/usr/(s?bin)/", r"/\1/", resolved)):
        owner = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if owner.returncode == 0:
            break
    else:
        return False
    package = owner.stdout.split(":")[0]
    fields = subprocess.run(["dpkg-query", "-W", "-f=${Essential} ${Priority}", package], capture_output=True,
                            text=True)
    essential, _, priority = fields.stdout.partition(" ")
    return essential == "yes" or priority.strip() == "required"


def CalledPrograms():
    called = set()
    for source in (ROOT / "tests").rglob("*"):
        if source.suffix not in (".cpp", ".h", ".sh") or "fixtures" in source.parts:
            continue
        for line in source.read_text(errors="replace").splitlines():
            if COMMAND_LINE.search(line):
                called.update(LEADING_WORD.findall(line))
    return {word for word in called if shutil.which(word) and not IsEssential(word)}


def main():
    programs = ReadList()
    packages = ScriptPackages()
    problems = []
    for program, package in sorted(programs.items()):
        if package not in packages:
            problems.append(f"{program}: its package {package} is not in tools/install-deps.sh's lists")
        if not IsInstalled(program):
            problems.append(f"{program}: not installed; tests call it (bash tools/install-deps.sh --tests installs {package})")
    for program in sorted(CalledPrograms() - set(programs)):
        problems.append(f"{program}: a test calls it, but tools/data/test_programs.tsv does not name its package")
    for problem in problems:
        print("check_test_programs: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
