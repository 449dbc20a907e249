#!/usr/bin/env python3
"""Mutation check: do the tests notice a realistic fault?

Applies faults, one at a time, to a copy of the source tree, rebuilds the test program that should
notice each, runs it, and reports which faults the tests killed and which survived.

    tests/mutation/run_mutants.py [--list FILE]... [--only TEXT] [--work DIR] [--keep]

Each list file (default: every *.faults file beside this script) holds blocks separated by blank
lines; '#' starts a comment line:

    fault: maximin compares each sample with itself
    file: src/ensemble/sampling.cpp
    from: for (std::size_t j = i + 1; j < n; ++j)
    to: for (std::size_t j = i; j < n; ++j)
    target: test_ensemble
    run: tests/test_ensemble --gtest_filter=Design*
    equivalent: why the fault cannot change behaviour (optional; such faults are not counted)

'from' must occur exactly once in the file (a fault names the line it changes by its text).
'run' is a command run in the copy's build folder (default tests/TARGET); the fault is killed when
it fails or times out. The copy is made from the working tree (without build folders) in a
temporary folder, or in --work, which --keep leaves for the next run (its build is reused).
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONFIGURE = ["-DCMAKE_BUILD_TYPE=Release", "-DVOSTREL_GUI=OFF", "-DVOSTREL_BENCH=OFF", "-DVOSTREL_DOCS=OFF",
             "-DVOSTREL_MPI=OFF", "-DVOSTREL_WERROR=OFF"]
RUN_TIMEOUT = 120  # a fault that makes a test loop counts as killed once this runs out


class Fault:
    def __init__(self, fields, where):
        self.where = where
        missing = [k for k in ("fault", "file", "from", "to", "target") if k not in fields]
        if missing:
            raise SystemExit("%s: a fault without %s" % (where, ", ".join(missing)))
        self.name = fields["fault"]
        self.file = fields["file"]
        self.old = fields["from"]
        self.new = fields["to"]
        self.target = fields["target"]
        self.run = fields.get("run", "tests/" + self.target)
        self.equivalent = fields.get("equivalent")


def read_faults(path):
    faults, fields, start = [], {}, 1
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines + [""], 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                faults.append(Fault(fields, "%s:%d" % (path, start)))
            fields = {}
            continue
        if not fields:
            start = number
        key, sep, value = line.partition(":")
        if not sep or key.strip() not in ("fault", "file", "from", "to", "target", "run", "equivalent"):
            raise SystemExit("%s:%d: expected 'key: value', found %r" % (path, number, line))
        fields[key.strip()] = value[1:] if value.startswith(" ") else value
    return faults


def copy_tree(work):
    """The working tree's tracked and new files (not ignored ones: no build folders)."""
    files = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           cwd=ROOT, check=True, capture_output=True).stdout.split(b"\0")
    for name in filter(None, files):
        name = name.decode()
        source = os.path.join(ROOT, name)
        if not os.path.isfile(source):
            continue
        target = os.path.join(work, "src-copy", name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        # Unchanged files keep their times, so that a kept build is not rebuilt; a changed one
        # gets a new time, so that it is (its source may be older than the kept build).
        if not (os.path.exists(target) and open(target, "rb").read() == open(source, "rb").read()):
            shutil.copy(source, target)


def build(work, targets, quiet=True):
    cmd = ["cmake", "--build", os.path.join(work, "build"), "-j", str(os.cpu_count() or 2), "--target"] + targets
    result = subprocess.run(cmd, capture_output=quiet)
    return result.returncode == 0


def run(work, command):
    try:
        result = subprocess.run(shlex.split(command), cwd=os.path.join(work, "build"), capture_output=True,
                                timeout=RUN_TIMEOUT)
        return result.returncode == 0
    except subprocess.TimeoutExpired:
        return False


def apply(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.count(old) != 1:
        return None
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="append", help="a file of faults (default: tests/mutation/*.faults)")
    parser.add_argument("--only", help="only the faults whose name or file contains this text")
    parser.add_argument("--work", help="the folder of the copy and its build (default: a temporary one)")
    parser.add_argument("--keep", action="store_true", help="leave the copy and its build in --work")
    args = parser.parse_args()
    lists = args.list or sorted(os.path.join(HERE, n) for n in os.listdir(HERE) if n.endswith(".faults"))
    faults = [f for path in lists for f in read_faults(path)]
    if args.only:
        faults = [f for f in faults if args.only in f.name or args.only in f.file]
    if not faults:
        raise SystemExit("no faults to try")

    work = os.path.abspath(args.work) if args.work else tempfile.mkdtemp(prefix="vostrel-mutants-")
    os.makedirs(work, exist_ok=True)
    try:
        copy_tree(work)
        tree = os.path.join(work, "src-copy")
        subprocess.run(["cmake", "-S", tree, "-B", os.path.join(work, "build")] + CONFIGURE, check=True,
                       capture_output=True)
        targets = sorted({f.target for f in faults})
        print("building %s (the tests as they are) ..." % " ".join(targets), flush=True)
        if not build(work, targets, quiet=False):
            raise SystemExit("the unchanged tree does not build")
        for command in sorted({f.run for f in faults}):
            if not run(work, command):
                raise SystemExit("the tests fail on the unchanged tree: " + command)

        results = []
        for n, fault in enumerate(faults, 1):
            path = os.path.join(tree, fault.file)
            started = time.time()
            original = apply(path, fault.old, fault.new)
            if original is None:
                verdict = "NOT APPLIED"  # the text is gone or ambiguous: fix the list
            else:
                try:
                    if not build(work, [fault.target]):
                        verdict = "NO BUILD"
                    else:
                        verdict = "killed" if not run(work, fault.run) else "SURVIVED"
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
            if fault.equivalent and verdict in ("killed", "SURVIVED"):
                verdict = "equivalent"
            results.append((fault, verdict))
            print("[%d/%d] %-11s %s  (%s, %.0f s)" % (n, len(faults), verdict, fault.name, fault.file,
                                                      time.time() - started), flush=True)
        # Leave the copy's build as the tree is.
        build(work, targets)

        print()
        by_folder = {}
        for fault, verdict in results:
            by_folder.setdefault(os.path.dirname(fault.file), []).append(verdict)
        for folder, verdicts in sorted(by_folder.items()) + [("all", [v for _, v in results])]:
            counted = [v for v in verdicts if v in ("killed", "SURVIVED")]
            killed = counted.count("killed")
            rate = 100.0 * killed / len(counted) if counted else 100.0
            print("%-24s killed %d of %d (%.0f %%)" % (folder, killed, len(counted), rate))
        survivors = [f for f, v in results if v == "SURVIVED"]
        broken = [f for f, v in results if v in ("NOT APPLIED", "NO BUILD")]
        for f in survivors:
            print("survived: %s (%s)" % (f.name, f.where))
        for f in broken:
            print("not tried: %s (%s)" % (f.name, f.where))
        return 1 if survivors or broken else 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
