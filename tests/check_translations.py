#!/usr/bin/env python3
"""The English and the Japanese guides kept in step, and every link of the
docs resolving.

    check_translations.py ROOT

For each guide and its Japanese text (docs/NAME.md, docs/NAME.ja.md): the
same headings at the same levels, the same markers (<!-- name -->, which
tests find code blocks by), the same table rows in each section, the same
figures, and the same code blocks, their comments aside (a comment is
translated, the code is not); the same code in the starter project's files
and their Japanese texts. For every Markdown file of the docs and the
READMEs: every relative link names a file that exists, and every anchor a
heading of its target.
"""

import os
import re
import sys

PAIRS = [("docs/writing-tools.md", "docs/writing-tools.ja.md"), ("docs/format.md", "docs/format.ja.md")]
# The starter project jww-new writes, and its text for a Japanese author.
CODE_PAIRS = [("kit/starter/main.cpp.in", "kit/starter/ja/main.cpp.in", "cpp"),
              ("kit/starter/CMakeLists.txt.in", "kit/starter/ja/CMakeLists.txt.in", "cmake")]
FENCE = re.compile(r"^```(\w*)\s*$")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
HASH_COMMENT = {"sh", "bash", "cmake", "python", "awk", "make", "ini", "toml"}
SLASH_COMMENT = {"cpp", "c", "c++", "cs", "js"}


def strip_comment(line, marker):
    """The line without its comment: marker outside quotes, at the start of a
    word for #."""
    quote = None
    i = 0
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 2
                continue
            if c == quote:
                quote = None
        elif c in "\"'" and not (marker == "#" and c == "'" and i > 0 and line[i - 1].isalnum()):
            quote = c
        elif line.startswith(marker, i) and (marker != "#" or i == 0 or line[i - 1] in " \t"):
            if not (marker == "#" and line.startswith("#!", i)) and not (marker == "#" and line.startswith("#include", i)):
                return line[:i]
        i += 1
    return line


def code_of(lines, lang):
    """The lines of code, comments and blank lines left out."""
    code = []
    for b in lines:
        if lang in HASH_COMMENT:
            b = strip_comment(b, "#")
        elif lang in SLASH_COMMENT:
            b = re.sub(r"/\*.*?\*/", "", strip_comment(b, "//"))
        if b.strip():
            code.append(b.rstrip())
    return "\n".join(code)


def parse(text):
    """Headings, markers, code blocks, table rows per section, figures."""
    headings, markers, blocks, tables, figures = [], [], [], [0], []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        m = FENCE.match(line)
        if m:
            lang, body = m.group(1), []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            blocks.append((lang, code_of(body, lang)))
        elif HEADING.match(line):
            headings.append(len(HEADING.match(line).group(1)))
            tables.append(0)
        else:
            markers += re.findall(r"<!--\s*([\w/-]+)\s*-->", line)
            if line.startswith("|") and not re.match(r"^\|[\s:|-]+\|$", line):
                tables[-1] += 1
            figures += [t for t in LINK.findall(line) if t.startswith("images/") or t.startswith("../docs/images/")]
        i += 1
    return headings, markers, blocks, tables, figures


def anchors(text):
    """The anchors a Markdown renderer gives the headings of text."""
    found, seen = set(), {}
    in_code = False
    for line in text.split("\n"):
        if FENCE.match(line) or line.startswith("```"):
            in_code = not in_code
            continue
        m = HEADING.match(line)
        if m and not in_code:
            slug = re.sub(r"[^\w\- ]", "", m.group(2).lower()).replace(" ", "-")
            n = seen.get(slug, 0)
            seen[slug] = n + 1
            found.add(slug if n == 0 else f"{slug}-{n}")
    return found


def check_pair(root, english, japanese, faults):
    with open(os.path.join(root, english), encoding="utf-8") as f:
        en = parse(f.read())
    with open(os.path.join(root, japanese), encoding="utf-8") as f:
        ja = parse(f.read())
    names = ["heading levels", "markers", "code blocks", "table rows by section", "figures"]
    for name, a, b in zip(names, en, ja):
        if name == "code blocks":
            for k, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    faults.append(f"{japanese}: code block {k + 1} ({x[0] or 'text'}) differs from {english}'s:\n"
                                  f"--- {english}\n{x[1]}\n--- {japanese}\n{y[1]}")
                    break
            if len(a) != len(b):
                faults.append(f"{japanese}: {len(b)} code blocks, {english} {len(a)}")
        elif a != b:
            faults.append(f"{japanese}: {name} differ from {english}'s: {b} against {a}")


def check_links(root, path, faults):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        text = f.read()
    in_code = False
    for no, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            in_code = not in_code
            continue
        if in_code:
            continue
        for target in LINK.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue
            file, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
            full = os.path.join(root, resolved)
            if not os.path.exists(full):
                faults.append(f"{path}:{no}: {target}: no such file")
                continue
            if anchor and resolved.endswith(".md"):
                with open(full, encoding="utf-8") as f:
                    if anchor not in anchors(f.read()):
                        faults.append(f"{path}:{no}: {target}: no heading #{anchor} in {resolved}")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    for english, japanese in PAIRS:
        check_pair(root, english, japanese, faults)
    for english, japanese, lang in CODE_PAIRS:
        texts = [open(os.path.join(root, p), encoding="utf-8").read().split("\n") for p in (english, japanese)]
        if code_of(texts[0], lang) != code_of(texts[1], lang):
            faults.append(f"{japanese}: its code is not {english}'s")
    pages = ["README.md", "README.ja.md"] + sorted(
        os.path.join("docs", n) for n in os.listdir(os.path.join(root, "docs")) if n.endswith(".md"))
    for page in pages:
        check_links(root, page, faults)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
