#!/usr/bin/env python3
"""Runs the guide's commands and scripts against a copy of the examples.

  check_code_blocks.py DOCS_DIR EXAMPLES_DIR BIN_DIR PYTHON_DIR R_LIBRARY

Every literal block of every page that is a command (a shell block, or a literal block whose
first line starts a program), a Python block or an R block runs, unless an rst comment
".. not runnable: WHY" stands before it (or before the paragraph that introduces it). Each page
runs in a fresh home folder holding ~/vostrel-examples, a copy of EXAMPLES_DIR (the installed
examples folder, /usr/share/vostrel/examples, stands for it), with the programs of BIN_DIR first
on the path. A page's shell blocks run in order, each from the folder the one before ended in;
its Python blocks then run as one script, and its R blocks as another, from that folder. Every
file a block names (a model, study, script or library source) must exist once the page ran.
An R block is skipped, and said so, when R_LIBRARY holds no vostrel package.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

INSTALLED_EXAMPLES = "/usr/share/vostrel/examples"
COMMANDS = ("vostrel", "vostrel-mpi", "vostrel-desktop", "mpirun", "srun", "cp", "cd", "python3",
            "/usr/bin/python3", "Rscript", "R", "cmake", "#!/bin/bash")
NAMED_FILE = re.compile(r"[\w~./-]+\.(?:mp|json|py|R|c)\b")
TIMEOUT = 300


class Block:
    def __init__(self, page, line, kind, text, skip):
        self.page, self.line, self.kind, self.text, self.skip = page, line, kind, text, skip

    def where(self):
        return f"{self.page.name}:{self.line}"


def is_command(text):
    first = next((line.strip() for line in text.splitlines() if line.strip()), "")
    word = first.split()[0] if first else ""
    return word in COMMANDS or bool(re.match(r"[A-Z_]+=\S*\s", first))


def marker(line):
    match = re.match(r"\.\. not runnable:\s*(.*)", line)
    return match.group(1) if match else None


def marker_before(lines, start):
    """The reason of a ".. not runnable:" comment before the block that line `start` opens:
    right before it, or before the paragraph that introduces it."""
    i = start
    if lines[i].strip() == "::" or lines[i].lstrip().startswith(".. code"):
        i -= 1
        while i >= 0 and not lines[i].strip():
            i -= 1
        if i < 0 or marker(lines[i]) is not None:
            return marker(lines[i]) if i >= 0 else None
    while i >= 0 and lines[i].strip() and not lines[i].startswith(".."):
        i -= 1
    while i >= 0 and not lines[i].strip():
        i -= 1
    return marker(lines[i]) if i >= 0 else None


def blocks(page):
    lines = page.read_text(encoding="utf-8").split("\n")
    found, i = [], 0
    while i < len(lines):
        line = lines[i]
        directive = re.match(r"\s*\.\. code(?:-block)?::\s*(\w*)", line)
        literal = line.rstrip().endswith("::") and not line.lstrip().startswith("..")
        if not (directive or literal):
            i += 1
            continue
        indent = len(line) - len(line.lstrip())
        j = i + 1
        body = []
        while j < len(lines) and (not lines[j].strip() or len(lines[j]) - len(lines[j].lstrip()) > indent):
            body.append(lines[j])
            j += 1
        text = "\n".join(body).strip("\n")
        width = min((len(b) - len(b.lstrip()) for b in body if b.strip()), default=0)
        text = "\n".join(b[width:] for b in text.split("\n"))
        kind = directive.group(1).lower() if directive else "literal"
        if kind in ("sh", "bash", "console") or (kind == "literal" and is_command(text)):
            kind = "sh"
        if kind in ("sh", "python", "r"):
            found.append(Block(page, i + 1, kind, text, marker_before(lines, i)))
        i = j
    return found


def environment(home, bin_dir, python_dir, r_library):
    env = dict(os.environ)
    env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"), XDG_DOCUMENTS_DIR=str(home / "Documents"),
               XDG_RUNTIME_DIR=str(home / ".run"), PATH=f"{bin_dir}:{env.get('PATH', '')}",
               PYTHONPATH=str(python_dir), R_LIBS=str(r_library), MPLBACKEND="Agg")
    return env


def run(argv, cwd, env, what):
    try:
        done = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True, timeout=TIMEOUT,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return f"{what}: did not end within {TIMEOUT} s"
    if done.returncode:
        tail = (done.stderr.strip() or done.stdout.strip())[-1500:]
        return f"{what}: failed with exit code {done.returncode}:\n{tail}"
    return None


def check_page(page, examples, bin_dir, python_dir, r_library, has_r):
    faults, notes = [], []
    page_blocks = blocks(page)
    if not page_blocks:
        return faults, notes
    with tempfile.TemporaryDirectory() as work:
        home = pathlib.Path(work, "home")
        (home / ".run").mkdir(parents=True)
        (home / "Documents").mkdir()
        copy = home / "vostrel-examples"
        shutil.copytree(examples, copy)
        env = environment(home, bin_dir, python_dir, r_library)
        cwd = copy
        scripts = {"python": [], "r": []}
        for block in page_blocks:
            if block.skip is not None:
                continue
            if block.kind in scripts:
                scripts[block.kind].append(block)
                continue
            body = block.text.replace(INSTALLED_EXAMPLES, str(examples))
            end = pathlib.Path(work, "cwd")
            fault = run(["bash", "-e", "-c", f"{body}\npwd > '{end}'"], cwd, env, f"{block.where()} (shell)")
            if fault:
                faults.append(fault)
            elif end.exists():
                cwd = pathlib.Path(end.read_text().strip())
        if scripts["python"]:
            script = "\n\n".join(b.text for b in scripts["python"])
            fault = run(["/usr/bin/python3", "-c", script], cwd, env,
                        ", ".join(b.where() for b in scripts["python"]) + " (Python)")
            faults += [fault] if fault else []
        if scripts["r"] and has_r:
            script = "\n\n".join(b.text for b in scripts["r"])
            fault = run(["Rscript", "-e", script], cwd, env, ", ".join(b.where() for b in scripts["r"]) + " (R)")
            faults += [fault] if fault else []
        elif scripts["r"]:
            notes.append(f"{page.name}: R blocks not run (no vostrel package in {r_library})")
        present = {p.name for root in (copy, cwd) for p in root.rglob("*")}
        for block in page_blocks:
            for name in NAMED_FILE.findall(block.text):
                base = pathlib.PurePath(name).name
                placeholder = re.fullmatch(r"[A-Z_]+\.\w+", base) or "*" in name or "X.Y.Z" in name
                if not placeholder and base not in present:
                    faults.append(f"{block.where()}: names {name}, which the examples do not hold")
    return faults, notes


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    docs, examples, bin_dir, python_dir, r_library = (pathlib.Path(a).resolve() for a in argv[1:])
    has_r = shutil.which("Rscript") is not None and (r_library / "vostrel").is_dir()
    faults, ran = [], 0
    for page in sorted(docs.glob("*.rst")):
        page_faults, notes = check_page(page, examples, bin_dir, python_dir, r_library, has_r)
        faults += page_faults
        ran += 1
        for note in notes:
            print(note)
    for fault in faults:
        print(fault)
    print(f"{ran} pages checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
