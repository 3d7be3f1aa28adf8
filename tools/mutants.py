#!/usr/bin/env python3
"""Single-line mutants of C++ files, to find what the tests do not check.

For each named file it makes small changes one at a time (a comparison
flipped, a constant nudged, a call dropped, a boolean flipped), rebuilds
incrementally in a build folder of its own, runs the tests of the file's area
and puts the file back. A mutant no test notices "survives" and is listed
with its file, line and change. It is a tool for reading tests, not a gate.

  tools/mutants.py [--per-file N] [--minutes M] [--report FILE] FILE...
  tools/mutants.py --again FILE --all-tests FILE...   the survivors of a report, against every test
  make mutants FILES="game/world/door.cpp game/missions" [PER_FILE=N] [MINUTES=M]

A folder stands for the .cpp files in it. The area of a file is its mirror
under tests/ (game/world/door.cpp -> the gtest suites of tests/game/world/)
together with the shipped scenarios and the cases of tests/scenarios/. The
file is always restored, also on Ctrl-C; a copy of it waits in the build
folder meanwhile, and a later run puts back any copy an aborted run left.
"""

import argparse
import os
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from decimal import Decimal
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


@dataclass
class Mutant:
    path: Path      # relative to the source root
    line: int       # from 1
    before: str     # the text replaced
    after: str      # its replacement
    column: int     # where in the line, from 0
    kind: str       # comparison, constant, call, boolean
    nth: int = 1    # which of the same text on the line

    def where(self):
        return f"{self.path}:{self.line}"

    def describe(self):
        if self.kind == "call":
            return f"call dropped: {self.before.strip()}"
        ordinal = {2: "second", 3: "third"}.get(self.nth, f"number {self.nth}")
        which = f" (the {ordinal} on the line)" if self.nth > 1 else ""
        return f"{self.kind}: {self.before} -> {self.after}{which}"


# --- making mutants ---------------------------------------------------------------------

COMPARISONS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# A comparison between blanks: templates and shifts are written without them.
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
BOOLEAN = re.compile(r"\b(true|false)\b")
# A decimal literal not inside a name: 3, 0.5f, 1e-4f, 2.0.
NUMBER = re.compile(r"(?<![\w.])(\d+\.\d*|\.\d+|\d+)([eE][-+]?\d+)?([fFuUlL]*)(?![\w.])")
# A statement that is only a call: name, member or scope path, arguments, ';'.
CALL = re.compile(r"^(\s*)(?:[A-Za-z_]\w*(?:\.|->|::))*[A-Za-z_]\w*\s*\(.*\)\s*;\s*$")
NOT_CALLS = {"return", "assert", "static_assert", "if", "while", "for", "switch", "sizeof",
             "delete", "throw", "case", "co_return"}


def code_part(line):
    """The line with string and character literals blanked and any // comment cut."""
    out = []
    i = 0
    while i < len(line):
        ch = line[i]
        if ch in "\"'":
            j = i + 1
            while j < len(line) and line[j] != ch:
                j += 2 if line[j] == "\\" else 1
            out.append(ch + " " * (min(j, len(line)) - i - 1) + (ch if j < len(line) else ""))
            i = j + 1
            continue
        if line.startswith("//", i):
            break
        out.append(ch)
        i += 1
    return "".join(out)


def nudged(number, exponent, suffix):
    """One more in the second significant digit written (0.5 -> 0.6, 2.0 -> 2.1,
    0.0174533 -> 0.0184533), so that a long constant changes enough to matter."""
    if "." not in number:
        return f"{int(number) + 1}{exponent or ''}{suffix}"
    places = len(number.split(".")[1])
    value = Decimal(number)
    if value == 0:
        unit = max(places, 1)
    else:
        first = -value.adjusted()  # the place of the first significant digit
        unit = min(max(places, 1), first + 1)
    result = (value + Decimal(1).scaleb(-unit)).quantize(Decimal(1).scaleb(-max(places, 1)))
    text = str(result)
    if number.endswith(".") and text.endswith(".0"):
        text = text[:-1]  # "2." stays written so
    return f"{text}{exponent or ''}{suffix}"


def mutants_of(path, text):
    found = []
    in_block_comment = False
    raw_string = False
    for number, line in enumerate(text.split("\n"), start=1):
        stripped = line.strip()
        if raw_string:
            raw_string = ')"' not in line
            continue
        if in_block_comment:
            in_block_comment = "*/" not in line
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if 'R"(' in line:
            raw_string = ')"' not in line.split('R"(', 1)[1]
            continue
        first = len(found)
        if not stripped or stripped.startswith(("#", "//")):
            continue
        code = code_part(line)
        words = re.findall(r"[A-Za-z_]\w*", code)
        if words and words[0] in ("assert", "static_assert"):
            continue  # asserts are compiled out in the build the tests run
        for m in COMPARISON.finditer(code):
            found.append(Mutant(path, number, m.group(1), COMPARISONS[m.group(1)], m.start(),
                                "comparison"))
        for m in BOOLEAN.finditer(code):
            flipped = "false" if m.group(1) == "true" else "true"
            found.append(Mutant(path, number, m.group(1), flipped, m.start(), "boolean"))
        for m in NUMBER.finditer(code):
            after = nudged(m.group(1), m.group(2), m.group(3))
            found.append(Mutant(path, number, m.group(0), after, m.start(), "constant"))
        call = CALL.match(code)
        if call and words and words[0] not in NOT_CALLS and code.count("(") == code.count(")"):
            indent = call.group(1)
            found.append(Mutant(path, number, line[len(indent):], ";", len(indent), "call"))
        seen = {}
        for mutant in found[first:]:
            seen[mutant.before] = seen.get(mutant.before, 0) + 1
            mutant.nth = seen[mutant.before]
    return found


def spread(mutants, cap):
    """At most `cap` mutants, taken evenly through the file rather than from its top."""
    if cap is None or len(mutants) <= cap:
        return mutants
    if cap <= 0:
        return []
    step = len(mutants) / cap
    return [mutants[int(i * step)] for i in range(cap)]


def apply(text, mutant):
    lines = text.split("\n")
    line = lines[mutant.line - 1]
    assert line[mutant.column:].startswith(mutant.before)
    lines[mutant.line - 1] = line[:mutant.column] + mutant.after + line[mutant.column +
                                                                          len(mutant.before):]
    return "\n".join(lines)


# --- the tests of an area ---------------------------------------------------------------

SUITE = re.compile(r"^\s*TEST(?:_F|_P)?\(\s*(\w+)\s*,", re.M)
SUITE_P = re.compile(r"^\s*INSTANTIATE_TEST_SUITE_P\(\s*(\w+)\s*,\s*(\w+)\s*,", re.M)


def area_suites(path):
    """The gtest suites of the file's mirror folder under tests/, as a filter."""
    folder = ROOT / "tests" / path.parent
    suites = set()
    if folder.is_dir():
        for test in sorted(folder.glob("*.cpp")):
            source = test.read_text(encoding="utf-8", errors="replace")
            plain = set(SUITE.findall(source))
            for prefix, suite in SUITE_P.findall(source):
                plain.discard(suite)
                suites.add(f"{prefix}/{suite}")
            suites |= plain
    return sorted(suites)


class Area:
    def __init__(self, build, path, all_tests):
        self.build = build
        self.all_tests = all_tests
        self.suites = area_suites(path)
        self.folder = Path("tests") / path.parent

    def describe(self):
        if self.all_tests:
            return "every test"
        suites = f"the {len(self.suites)} gtest suites of {self.folder}/" if self.suites else \
            f"no gtest suite ({self.folder}/ has none)"
        return f"{suites}, the shipped scenarios and the cases"

    def commands(self):
        if self.all_tests:
            return [["ctest", "--test-dir", str(self.build), "-j4", "--stop-on-failure",
                     "--timeout", "120"]]
        result = []
        if self.suites:
            result.append([str(self.build / "tests" / "tervanel_tests"), "--gtest_brief=1",
                           "--gtest_filter=" + ":".join(s + ".*" for s in self.suites)])
        result.append(["ctest", "--test-dir", str(self.build), "-R", r"^(scenario|case)\.",
                       "-j4", "--stop-on-failure", "--timeout", "120"])
        return result


def passes(commands, timeout):
    """Whether every command exits with 0 within the timeout (in seconds)."""
    for command in commands:
        try:
            done = subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=timeout)
        except subprocess.TimeoutExpired:
            return False
        if done.returncode != 0:
            return False
    return True


# --- the run ----------------------------------------------------------------------------

class Interrupted(Exception):
    pass


def interrupt(signum, frame):
    raise Interrupted(signal.Signals(signum).name)


def restore_left_copies(keep):
    """Puts back files an earlier run was stopped on before it could."""
    if not keep.is_dir():
        return
    for copy in sorted(keep.rglob("*")):
        if copy.is_file():
            target = ROOT / copy.relative_to(keep)
            target.write_bytes(copy.read_bytes())
            copy.unlink()
            print(f"restored {target.relative_to(ROOT)} from an earlier run's copy")


def source_files(names):
    files = []
    for name in names:
        path = (ROOT / name).resolve() if not Path(name).is_absolute() else Path(name).resolve()
        if path.is_dir():
            files += sorted(p for p in path.rglob("*.cpp"))
        elif path.is_file():
            files.append(path)
        else:
            sys.exit(f"mutants: no file or folder {name}")
    rel = []
    for f in files:
        try:
            rel.append(f.relative_to(ROOT))
        except ValueError:
            sys.exit(f"mutants: {f} is outside the source tree {ROOT}")
    return rel


def main(argv):
    global ROOT
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", help="C++ files or folders of the source tree")
    parser.add_argument("--per-file", type=int, default=None,
                        help="at most N mutants of each file, taken evenly through it")
    parser.add_argument("--minutes", type=float, default=None,
                        help="start no mutant after M minutes; the files not reached are named")
    parser.add_argument("--build", default="build/mutants", help="the build folder")
    parser.add_argument("--all-tests", action="store_true",
                        help="run every test for each mutant, not only the file's area")
    parser.add_argument("--root", help="the source tree (default: the one holding this tool)")
    parser.add_argument("--build-command", help="instead of the CMake build (a shell command)")
    parser.add_argument("--test-command", help="instead of the area's tests (a shell command)")
    parser.add_argument("--report", help="also write the survivors to this file")
    parser.add_argument("--list", action="store_true", help="only list the mutants")
    parser.add_argument("--again", metavar="REPORT",
                        help="try only the mutants a report lists (say with --all-tests)")
    args = parser.parse_args(argv)
    if args.root:
        ROOT = Path(args.root).resolve()

    files = source_files(args.files)
    build = (ROOT / args.build).resolve()
    keep = build / "mutant-originals"
    deadline = time.monotonic() + args.minutes * 60 if args.minutes is not None else None

    wanted = None
    if args.again:
        wanted = set(Path(args.again).read_text(encoding="utf-8").splitlines())
    plans = []
    for path in files:
        text = (ROOT / path).read_text(encoding="utf-8")
        mutants = mutants_of(path, text)
        if wanted is not None:
            mutants = [m for m in mutants if f"{m.where()}: {m.describe()}" in wanted]
        plans.append((path, text, spread(mutants, args.per_file)))
    if args.list:
        for _, _, mutants in plans:
            for m in mutants:
                print(f"{m.where()}: {m.describe()}")
        return 0

    if args.build_command:
        build_commands = [["sh", "-c", args.build_command]]
    else:
        if not (build / "CMakeCache.txt").exists():
            subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
                            "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTERVANEL_BENCHMARKS=OFF"],
                           check=True, stdout=subprocess.DEVNULL)
        build_commands = [["cmake", "--build", str(build), "-j4", "--target", "tervanel",
                           "tervanel_tests"]]

    def tests_of(path):
        if args.test_command:
            return "the test command", [["sh", "-c", args.test_command]]
        area = Area(build, path, args.all_tests)
        return area.describe(), area.commands()

    signal.signal(signal.SIGINT, interrupt)
    signal.signal(signal.SIGTERM, interrupt)
    tried = killed = 0
    not_built = []
    survivors = []
    unreached = []
    stopped = None
    try:
        restore_left_copies(keep)
        if not passes(build_commands, 3600):
            print("mutants: the unchanged tree does not build; nothing was tried")
            return 2
        # Each area's tests must pass unchanged, or every mutant would look
        # killed; the time they take bounds a mutant's run (one that hangs is
        # stopped, and counts as killed).
        baseline = {}  # an area's tests: seconds unchanged, or None when they fail
        for path, _, mutants in plans:
            _, tests = tests_of(path)
            if mutants and repr(tests) not in baseline:
                start = time.monotonic()
                ok = passes(tests, 1800)
                baseline[repr(tests)] = time.monotonic() - start if ok else None
        for path, original, mutants in plans:
            if stopped or (deadline is not None and time.monotonic() > deadline):
                unreached.append(path)
                continue
            if not mutants:
                continue
            what, tests = tests_of(path)
            print(f"{path}: {len(mutants)} mutants, against {what}", flush=True)
            if baseline[repr(tests)] is None:
                print("  skipped: its tests fail without a mutant")
                unreached.append(path)
                continue
            limit = 60 + 10 * baseline[repr(tests)]
            copy = keep / path
            copy.parent.mkdir(parents=True, exist_ok=True)
            copy.write_text(original, encoding="utf-8")
            source = ROOT / path
            try:
                for mutant in mutants:
                    if deadline is not None and time.monotonic() > deadline:
                        print("  time is up")
                        break
                    source.write_text(apply(original, mutant), encoding="utf-8")
                    tried += 1
                    if not passes(build_commands, 1800):
                        not_built.append(mutant)
                    elif passes(tests, limit):
                        survivors.append(mutant)
                        print(f"  survived {mutant.where()}: {mutant.describe()}", flush=True)
                    else:
                        killed += 1
            finally:
                # A second Ctrl-C must not cut the restore short.
                blocked = signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM})
                source.write_text(original, encoding="utf-8")
                copy.unlink()
                signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
    except Interrupted as why:
        stopped = str(why)
    finally:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
        signal.signal(signal.SIGTERM, signal.SIG_DFL)

    lines = [f"{m.where()}: {m.describe()}" for m in survivors]
    print()
    print(f"mutants: {tried} tried, {killed} killed, {len(survivors)} survived, "
          f"{len(not_built)} did not build" + (f"; stopped by {stopped}" if stopped else ""))
    if unreached:
        print("not reached: " + " ".join(str(p) for p in unreached))
    for line in lines:
        print("survived " + line)
    if args.report:
        Path(args.report).write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    return 130 if stopped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
