#!/usr/bin/env python3
"""Every message is whole in each language: each row of the message tables
(TJwwMessage: English, the English for a count of one, Japanese; in the C
launcher, English and Japanese wide texts) has its Japanese text, and each
text names the same placeholders as the English.

    check_messages.py FILE...
"""

import re
import sys

LITERAL = r'"(?:[^"\\]|\\.)*"'
# One text: adjacent literals, or nullptr.
TEXT = r'((?:%s\s*)+|nullptr)' % LITERAL
ROW = re.compile(r'\{\s*%s\s*,\s*%s\s*,\s*%s\s*\}' % (TEXT, TEXT, TEXT))
# A row of the C launcher's table: two wide texts, %ls its placeholder.
WIDE = r'L"(?:[^"\\]|\\.)*"'
C_ROW = re.compile(r'\{\s*((?:%s\s*)+)\s*,\s*((?:%s\s*)+)\}' % (WIDE, WIDE))


def value(text):
    if text == "nullptr":
        return None
    return "".join(bytes(m[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
                   for m in re.findall(LITERAL, text))


def placeholders(text):
    return sorted(set(re.findall(r"(?<!\{)\{([1-9])\}", text)))


def check_c_rows(path, source, faults):
    """The launcher's rows: the same count of %ls in both texts, Japanese not English."""
    rows = 0
    for m in C_ROW.finditer(source):
        rows += 1
        english, japanese = (value(re.sub(r'L"', '"', t)) for t in m.groups())
        where = f"{path}:{source.count(chr(10), 0, m.start()) + 1}"
        if english.count("%ls") != japanese.count("%ls"):
            faults.append(f"{where}: the Japanese names {japanese.count('%ls')} names, the English {english.count('%ls')}")
        if english == japanese:
            faults.append(f"{where}: the Japanese is the English: {english!r}")
    return rows


def main():
    faults, rows = [], 0
    for path in sys.argv[1:]:
        source = open(path, encoding="utf-8").read()
        if path.endswith(".c"):
            rows += check_c_rows(path, source, faults)
            continue
        for m in ROW.finditer(source):
            rows += 1
            english, one, japanese = (value(t) for t in m.groups())
            line = source.count("\n", 0, m.start()) + 1
            where = f"{path}:{line}"
            if english is None or japanese is None:
                faults.append(f"{where}: a message without its English or its Japanese")
                continue
            want = placeholders(english)
            if one is not None and placeholders(one) != want:
                faults.append(f"{where}: the count-of-one form names {placeholders(one)}, the English {want}")
            if placeholders(japanese) != want:
                faults.append(f"{where}: the Japanese names {placeholders(japanese)}, the English {want}: {english!r}")
            words = re.sub(r"jww-[a-z]+:|\{[1-9]\}", "", english)
            if japanese == english and re.search(r"[a-z]{3}", words):
                faults.append(f"{where}: the Japanese is the English: {english!r}")
    if rows == 0:
        faults.append("no message rows found")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
