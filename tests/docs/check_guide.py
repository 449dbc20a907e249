#!/usr/bin/env python3
"""Checks the built user guide (the HTML folder Sphinx writes).

  check_guide.py links HTML_DIR        every link between pages reaches a page and an anchor,
                                       every picture a file
  check_guide.py help HTML_DIR SRC_DIR every help context of the program, and every warning
                                       that sends the reader to the page of run warnings
                                       (kSeeRunWarningsPage), has its section
  check_guide.py pictures DOCS_DIR SCREENSHOTS_PROGRAM
                                       the program takes every picture the guide shows, and
                                       the guide shows every picture in DOCS_DIR/images
  check_guide.py tutorial DOCS_DIR SCREENSHOTS_PROGRAM
                                       the model the program builds in the dialogs, as the
                                       tutorial tells, is the tutorial's model file byte for byte
  check_guide.py modelfile DOCS_DIR SRC_DIR VOSTREL_PROGRAM
                                       every fixed line the model file chapter gives (its
                                       :samp: texts) is a line of a model saved with results,
                                       in the chapter's order, and every text the writer
                                       writes is in one of them

A warning's section is derived from its text: the words before its first "(" or ".",
lower-cased, every run of other characters made one "-", after "warning-"; "Overflow error.
See the user guide, page ..." is warnings.html#warning-overflow-error.
"""
import html.parser
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import urllib.parse


class _Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links = set(), []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a" and attrs.get("href"):
            self.links.append(attrs["href"])
        if tag == "img" and attrs.get("src"):
            self.links.append(attrs["src"])


def read_guide(folder):
    pages = {}
    for path in folder.rglob("*.html"):
        page = _Page()
        page.feed(path.read_text(encoding="utf-8"))
        pages[path.relative_to(folder).as_posix()] = page
    return pages


def target_missing(pages, page, anchor):
    """Why page#anchor does not exist, or None when it does."""
    if page not in pages:
        return f"no page {page}"
    if anchor and anchor not in pages[page].ids:
        return f"no section #{anchor} in {page}"
    return None


def check_links(folder):
    pages, faults = read_guide(folder), []
    for name, page in sorted(pages.items()):
        for href in page.links:
            url = urllib.parse.urlsplit(href)
            if url.scheme or url.netloc or href.startswith("mailto:"):
                continue
            path = _normalise(f"{pathlib.PurePosixPath(name).parent}/{url.path}") if url.path else name
            if not path.endswith(".html"):
                if not (folder / path).exists():
                    faults.append(f"{name}: {href}: no file {path}")
                continue
            why = target_missing(pages, path, urllib.parse.unquote(url.fragment))
            if why:
                faults.append(f"{name}: {href}: {why}")
    return pages, faults


def _normalise(path):
    """The path with its "." and ".." parts resolved."""
    parts = []
    for part in path.split("/"):
        if part == "..":
            parts.pop()
        elif part not in ("", "."):
            parts.append(part)
    return "/".join(parts)


def warning_anchor(text):
    words = re.split(r"[(.]", text, maxsplit=1)[0]
    return "warning-" + re.sub(r"[^a-z0-9]+", "-", words.lower()).strip("-")


_STRING = r'"((?:[^"\\]|\\.)*)"'


def help_contexts(src):
    """(page, anchor, where) of every help context and warning that names the warnings page."""
    found = []
    for path in sorted(src.rglob("*.cpp")):
        text = path.read_text(encoding="utf-8")
        where = path.relative_to(src).as_posix()
        for m in re.finditer(r"\b(?:OpenUserGuide|OpenHelp)\(\s*" + _STRING, text):
            found.append((m.group(1), "", where))
        # A model dialog names its help topic after its caption, in the line that constructs it;
        # topics are lower-case words joined by "-", captions are not.
        for m in re.finditer(r"\bT\w*Dialog\(\s*\w+,(.*)", text):
            for topic in re.findall(_STRING, m.group(1)):
                if re.fullmatch(r"[a-z]+(-[a-z]+)*", topic):
                    found.append(("model_dialogs.html", topic, where))
        for m in re.finditer(r"\b(?:RunWarning|Complain)\(\s*(?:std::string\()?" + _STRING + r"[^;]*;", text, re.S):
            if "kSeeRunWarningsPage" in m.group(0):
                found.append(("warnings.html", warning_anchor(m.group(1)), where))
    return found


def check_help(folder, src):
    pages, faults = read_guide(folder), []
    contexts = help_contexts(src)
    if not any(anchor for _, anchor, _ in contexts):
        faults.append(f"no help contexts found under {src}: has the way they are written changed?")
    for page, anchor, where in contexts:
        why = target_missing(pages, page, anchor)
        if why:
            faults.append(f"{where}: {page}#{anchor}: {why}")
    return faults


def run_screenshots(program, work, docs):
    """Runs the screenshot program with settings of its own, as ./dev.sh screenshots does (with
    the landscape of 500 populations); (exit code, stderr)."""
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=f"{work}/config", XDG_RUNTIME_DIR=work,
               QT_QPA_PLATFORM="offscreen")
    os.chmod(work, 0o700)  # Qt wants the runtime folder private
    landscape = f"{work}/landscape.mp"
    subprocess.run([sys.executable, str(docs / "screenshots" / "make_landscape.py"),
                    str(docs.parent / "examples" / "fen_skink.mp"), "500", landscape], check=True)
    run = subprocess.run([program, f"{work}/images", f"{work}/model", landscape], env=env, capture_output=True,
                         text=True, timeout=300)
    return run.returncode, run.stderr.strip()


def check_pictures(docs, program):
    shown = set()
    for source in docs.glob("*.rst"):
        shown |= set(re.findall(r"^\s*\.\. image:: images/(\S+)$", source.read_text(encoding="utf-8"), re.M))
    kept = {path.name for path in (docs / "images").glob("*.png")}
    with tempfile.TemporaryDirectory() as work:
        code, errors = run_screenshots(program, work, docs)
        taken = {path.name for path in pathlib.Path(work, "images").glob("*.png")}
    faults = [f"{program} failed ({code}): {errors}"] if code else []
    faults += [f"the guide shows images/{name}, which the program does not take" for name in sorted(shown - taken)]
    faults += [f"images/{name} is not shown by the guide" for name in sorted(kept - shown)]
    faults += [f"images/{name} is shown but not in {docs / 'images'}" for name in sorted(shown - kept)]
    return faults


def check_tutorial(docs, program):
    shipped = docs.parent / "examples" / "fen_skink.mp"
    with tempfile.TemporaryDirectory() as work:
        code, errors = run_screenshots(program, work, docs)
        built = pathlib.Path(work, "model", "fen_skink.mp")
        if not built.exists():
            return [f"{program} saved no model ({code}): {errors}"]
        ours, theirs = built.read_bytes().split(b"\n"), shipped.read_bytes().split(b"\n")
    faults = [f"{program} failed ({code}): {errors}"] if code else []
    for number, (a, b) in enumerate(zip(ours, theirs), start=1):
        if a != b:
            ours_text, theirs_text = (line.decode("latin-1").rstrip("\r") for line in (a, b))
            faults.append(f"{shipped}:{number}: the tutorial's steps give {ours_text!r}, the file holds {theirs_text!r}")
    if len(ours) != len(theirs):
        faults.append(f"{shipped}: the tutorial's steps give {len(ours)} lines, the file holds {len(theirs)}")
    return faults


def chapter_lines(chapter):
    """The fixed lines the model file chapter gives, in its order: its :samp: texts."""
    return re.findall(r":samp:`([^`]+)`", chapter.read_text(encoding="utf-8"))


def line_pattern(samp):
    """A :samp: text as a pattern of a whole line without its outer blanks; each {VALUE} is one
    word."""
    parts = re.split(r"\{[^}]*\}", samp)
    return re.compile(r"\S+".join(re.escape(part) for part in parts))


def writer_texts(src):
    """The texts in the model file writer's WriteLine calls that hold a letter."""
    texts = set()
    for path in sorted((src / "modelfile").glob("*.cpp")):
        for call in re.finditer(r"\bWriteLine\(([^;]*)\);", path.read_text(encoding="utf-8")):
            texts |= {t for t in re.findall(_STRING, call.group(1)) if re.search("[A-Za-z]", t)}
    return texts


def check_model_file(docs, src, program):
    chapter = docs / "model_file.rst"
    samps = chapter_lines(chapter)
    faults = [] if samps else [f"{chapter}: no :samp: lines found: has the way they are written changed?"]
    # reStructuredText leaves a role whose text starts or ends with a blank as plain text.
    faults += [f"{chapter}: :samp:`{samp}` starts or ends with a blank" for samp in samps if samp != samp.strip()]
    with tempfile.TemporaryDirectory() as work:
        model = pathlib.Path(work, "fen_skink.mp")
        model.write_bytes((docs.parent / "examples" / "fen_skink.mp").read_bytes())
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=f"{work}/config")
        run = subprocess.run([program, str(model), "-RUN=YES"], env=env, capture_output=True, text=True,
                             timeout=300)
        if run.returncode:
            return [f"{program} {model} -RUN=YES failed ({run.returncode}): {run.stderr.strip()}"]
        lines = model.read_bytes().decode("cp1252", errors="replace").split("\r\n")
    if not any(line.startswith("Simulation results ") for line in lines):
        faults.append("the batch run saved no results")
    at = 0
    for samp in samps:
        pattern = line_pattern(samp)
        found = next((n for n in range(at, len(lines)) if pattern.fullmatch(lines[n].strip(" "))), None)
        if found is None:
            faults.append(f"{chapter}: {samp!r} is no line of a saved model after its line {at}")
        else:
            at = found + 1
    for text in sorted(writer_texts(src)):
        if not any(text.strip() in samp for samp in samps):
            faults.append(f"{chapter}: the writer writes {text!r}, which no :samp: line of the chapter holds")
    return faults


def main(argv):
    if len(argv) == 3 and argv[1] == "links":
        _, faults = check_links(pathlib.Path(argv[2]))
    elif len(argv) == 4 and argv[1] == "help":
        faults = check_help(pathlib.Path(argv[2]), pathlib.Path(argv[3]))
    elif len(argv) == 4 and argv[1] == "pictures":
        faults = check_pictures(pathlib.Path(argv[2]), argv[3])
    elif len(argv) == 5 and argv[1] == "modelfile":
        faults = check_model_file(pathlib.Path(argv[2]), pathlib.Path(argv[3]), argv[4])
    elif len(argv) == 4 and argv[1] == "tutorial":
        faults = check_tutorial(pathlib.Path(argv[2]), argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
