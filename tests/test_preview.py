#!/usr/bin/env python3
"""Tests of jww-preview, run as a program the way a user runs it.

    test_preview.py --exe PATH [--runner WRAPPER] [--render]

--runner runs the executable through a wrapper (tools/wine-run for the
Windows build); every run happens in a fresh folder with relative names, so
the same bytes are expected natively and under Wine. --render also renders
the pictures with rsvg-convert and checks pixels of the result.
"""

import argparse
import collections
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data", "preview")
GENERATOR = os.path.join(HERE, "..", "bench", "gen_exchange.py")
SVG = "{http://www.w3.org/2000/svg}"
ARGS = None
# A number as the SVG writes it, in attributes and texts alike.
NUMBER = re.compile(r"(?<![\w.#])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")

TEXT_KEYS = {"ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2"}
CIRCULAR = {"sc": "solidc", "se": "solide", "so": "solido", "sg": "solidg"}


def run(folder, *args, env=None):
    """Runs the preview in folder; (status, stderr)."""
    cmd = ([ARGS.runner] if ARGS.runner else []) + [ARGS.exe] + list(args)
    p = subprocess.run(cmd, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                       env=dict(os.environ, **(env or {})))
    return p.returncode, p.stderr.decode("utf-8", "replace")


def fixture(name):
    with open(os.path.join(DATA, name), "rb") as f:
        return f.read()


def drawn_kinds(root):
    """The entity elements of each drawing group, by the class they carry."""
    groups = {}
    for g in root.iter(SVG + "g"):
        classes = g.get("class", "").split()
        if classes[:1] == ["d"]:
            groups["after" if "after" in classes else "before"] = collections.Counter(
                child.get("class", "").split()[0] for child in g)
    return groups


def expected_kinds(text):
    """The entities a generated exchange file holds, counted from its records.

    Good for the generator's files: no degenerate solids, no stray records.
    """
    kinds = collections.Counter()
    in_dim = False
    for line in text.splitlines():
        head, quote, _ = line.partition('"')
        tokens = head.split()
        if not tokens:
            continue
        key, n = tokens[0], len(tokens) - 1
        if key == "msg":
            in_dim = True
        elif key in ("pl", "#"):
            in_dim = False
        elif key == "ci":
            kinds["circle" if n == 3 else "arc"] += 1
        elif key in TEXT_KEYS and quote:
            kinds["dim" if in_dim and key == "cs" else "text"] += 1
            in_dim = False
        elif key == "pt":
            kinds["point" if n == 2 else "mark"] += 1
        elif key == "BL":
            kinds["block"] += 1
        elif key == "sl":
            kinds["solid%d" % (n // 2)] += 1
        elif key in CIRCULAR:
            kinds[CIRCULAR[key]] += 1
        elif n == 3 and not in_dim:
            kinds["line"] += 1
    return kinds


def generate(path, count, seed, encoding):
    subprocess.run([sys.executable, GENERATOR, "-n", str(count), "--seed", str(seed),
                    "--encoding", encoding, "-o", path], check=True)
    with open(path, "rb") as f:
        data = f.read()
    return data[3:].decode("utf-8") if encoding == "utf8" else data.decode("cp932")


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="preview-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def put(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def get(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(os.path.join(self.dir, name))

    def preview(self, *args):
        rc, err = run(self.dir, *args)
        self.assertEqual(rc, 0, err)


class TestPicture(Folder):
    def test_fixture_bytes_in_every_encoding(self):
        # The SVG of every entity kind, reviewed once by eye; the same from
        # each encoding the reader takes.
        expected = fixture("all_kinds.svg")
        text = fixture("all_kinds.txt")[3:].decode("utf-8")
        encodings = {"utf8": b"\xef\xbb\xbf" + text.encode("utf-8"), "cp932": text.encode("cp932"),
                     "utf16le": b"\xff\xfe" + text.encode("utf-16-le"),
                     "utf16be": b"\xfe\xff" + text.encode("utf-16-be")}
        for name, data in encodings.items():
            with self.subTest(encoding=name):
                self.put(name + ".txt", data)
                self.preview(name + ".txt")
                self.assertEqual(self.get(name + ".svg"), expected)

    def test_generated_file_draws_one_element_per_entity(self):
        count = 3000 if ARGS.runner else 20000
        for seed, encoding in ((1, "cp932"), (2, "utf8"))[: 1 if ARGS.runner else 2]:
            with self.subTest(seed=seed, encoding=encoding):
                text = generate(os.path.join(self.dir, "gen.txt"), count, seed, encoding)
                self.preview("-o", "gen.svg", "gen.txt")
                root = ET.fromstring(self.get("gen.svg"))
                kinds = drawn_kinds(root)["before"]
                self.assertEqual(kinds, expected_kinds(text))
                self.assertEqual(sum(kinds.values()), count)
                points = [g for g in root.iter(SVG + "g") if g.get("class") == "ip"]
                self.assertEqual([p.find(SVG + "text").text for p in points], ["1", "2", "3", "4"])

    def test_after_draws_the_selection_faint_and_the_commands_on_top(self):
        text = generate(os.path.join(self.dir, "sel.txt"), 500, 3, "cp932")
        commands = generate(os.path.join(self.dir, "cmd.txt"), 200, 4, "utf8")
        self.preview("--after", "cmd.txt", "-o", "both.svg", "sel.txt")
        root = ET.fromstring(self.get("both.svg"))
        groups = {g.get("class"): g for g in root.iter(SVG + "g") if g.get("class", "").startswith("d")}
        self.assertEqual(groups["d"].get("opacity"), "0.3")
        self.assertIsNone(groups["d after"].get("opacity"))
        kinds = drawn_kinds(root)
        self.assertEqual(kinds["before"], expected_kinds(text))
        self.assertEqual(kinds["after"], expected_kinds(commands))
        titles = [t.text for t in root.iter(SVG + "text") if t.get("class") == "title"]
        self.assertEqual(len(titles), 2)
        self.assertTrue(titles[1].startswith("after: "), titles)

    def test_after_reads_a_command_file_with_its_texts_on_the_next_line(self):
        # A tool writes a text's record and its text on two lines.
        self.put("sel.txt", b"0 0 100 0\r\n")
        self.put("cmd.txt", b'ch 10 20 1 0 "\r\nABC\r\nmsg\r\n0 0 10 0\r\ncs 5 1 1 0 "\r\n10\r\n')
        self.preview("--after", "cmd.txt", "-o", "both.svg", "sel.txt")
        root = ET.fromstring(self.get("both.svg"))
        self.assertEqual(drawn_kinds(root)["after"], collections.Counter({"text": 1, "dim": 1}))
        after = next(g for g in root.iter(SVG + "g") if g.get("class") == "d after")
        self.assertEqual([t.text for t in after.iter(SVG + "text")], ["ABC", "10"])

    def test_colours_from_the_files_table(self):
        # Colour n is entry n of "hrgb"; a solid under colour 10 keeps its
        # own value; without a table the default colours apply.
        table = " ".join(str(v) for v in [0x112233, 0x445566, 0x778899] + [0] * 6)
        records = ["lc1", "0 0 10 0", "lc3", "0 0 0 10", "lc10 255", "sl 0 0 5 0 0 5", "lc0", "0 0 5 5"]
        cases = [("hrgb " + table, ["#332211", "#998877", "#ff0000", "#404040"]),
                 (None, ["#00c0c0", "#00c000", "#ff0000", "#404040"])]
        for header, colours in cases:
            with self.subTest(table=header is not None):
                lines = ([header] if header else []) + records
                self.put("c.txt", ("\r\n".join(lines) + "\r\n").encode("ascii"))
                self.preview("c.txt")
                root = ET.fromstring(self.get("c.svg"))
                drawn = next(g for g in root.iter(SVG + "g") if g.get("class") == "d")
                self.assertEqual([e.get("stroke") or e.get("fill") for e in drawn], colours)

    def test_text_height_is_on_paper_at_the_layer_groups_scale(self):
        scales = "hs 1 50 " + " ".join(["1"] * 14)
        records = [scales, "cn0 3 4 0 2", "lg0", 'ch 0 0 1 0 "a', "lg1", 'ch 0 0 1 0 "b',
                   "msg", "0 -10 100 -10", 'cs 50 -9 1 0 "100']
        self.put("s.txt", ("\r\n".join(records) + "\r\n").encode("ascii"))
        self.preview("s.txt")
        root = ET.fromstring(self.get("s.svg"))
        drawn = next(g for g in root.iter(SVG + "g") if g.get("class") == "d")
        self.assertEqual([t.get("font-size") for t in drawn.iter(SVG + "text")], ["4", "200", "200"])

    def test_after_texts_take_the_exchange_files_kinds_and_scales(self):
        # A command file has no kinds or scales of its own: its texts of kind
        # 1..10 are as large as the exchange file makes them, a text of kind 0
        # keeps its given size, and the exchange file's kind colour applies.
        self.put("sel.txt", b"hs 1 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nhch 2 2.5 3 4 5 6 7 8 10 1\r\n"
                            b"hcc 1 1 5 2 2 3 3 4 4 5\r\n0 0 100 0\r\n")
        self.put("cmd.txt", b'lg1\r\ncn3\r\nch 10 20 1 0 "\r\nABC\r\nmsg\r\n0 0 10 0\r\ncs 5 1 1 0 "\r\n10\r\n'
                            b'cn0 2 7 0 1\r\nch 0 0 1 0 "\r\nfree\r\nlg0\r\ncn4\r\nch 0 0 1 0 "\r\nG0\r\n')
        self.preview("--after", "cmd.txt", "-o", "both.svg", "sel.txt")
        after = next(g for g in ET.fromstring(self.get("both.svg")).iter(SVG + "g") if g.get("class") == "d after")
        self.assertEqual([(t.text, t.get("font-size"), t.get("fill")) for t in after.iter(SVG + "text")],
                         [("ABC", "150", "#c000c0"), ("10", "150", "#c000c0"), ("free", "350", "#00c0c0"),
                          ("G0", "4", "#000000")])

    def test_empty_file_gives_an_empty_picture_that_says_so(self):
        for name, data in (("empty.txt", b""), ("bom.txt", b"\xef\xbb\xbf")):
            with self.subTest(name=name):
                self.put(name, data)
                self.preview(name)
                root = ET.fromstring(self.get(name.replace(".txt", ".svg")))
                self.assertEqual(drawn_kinds(root), {"before": collections.Counter()})
                texts = {t.get("class"): t.text for t in root.iter(SVG + "text")}
                self.assertEqual(texts["empty"], "no entities")
                self.assertEqual(texts["title"], name + ": no entities")

    def test_unreadable_file_fails_without_a_picture(self):
        os.mkdir(os.path.join(self.dir, "folder.txt"))
        self.put("ok.txt", b"0 0 1 1\r\n")
        cases = [("missing", ["missing.txt"], "missing.svg"),
                 ("folder", ["folder.txt"], "folder.svg"),
                 ("missing second file", ["--after", "missing.txt", "ok.txt"], "ok.svg")]
        for name, args, svg in cases:
            with self.subTest(case=name):
                rc, err = run(self.dir, *args)
                self.assertEqual(rc, 1)
                self.assertIn("jww-preview: cannot read", err)
                self.assertIn("missing.txt" if "missing" in name else "folder.txt", err)
                self.assertFalse(self.exists(svg))

    def test_unwritable_picture_fails(self):
        self.put("ok.txt", b"0 0 1 1\r\n")
        rc, err = run(self.dir, "-o", os.path.join("no-folder", "ok.svg"), "ok.txt")
        self.assertEqual(rc, 1)
        self.assertIn("jww-preview: cannot write", err)

    def assertShortFiniteNumbers(self, data):
        # Every number written, in markup and in texts: finite and short.
        for number in NUMBER.findall(data):
            self.assertLessEqual(len(number), 40, number)
            self.assertTrue(math.isfinite(float(number)), number)
        for word in ("inf", "nan"):
            self.assertNotIn(word, data.lower())

    def test_extreme_numbers_stay_valid_svg(self):
        # Coordinates at the ends of double's range: every number written
        # must still be a finite SVG number.
        records = ["-1e308 0 1e308 0", "ci 0 0 1e308 0 90 1e308 45", "cn0 1e308 1e308 0 2",
                   'ch 0 0 1 0 "x', "hs 1e308 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", 'ch 0 0 0 1 "y']
        self.put("x.txt", ("\r\n".join(records) + "\r\n").encode("ascii"))
        self.preview("x.txt")
        data = self.get("x.svg").decode("utf-8")
        ET.fromstring(data)
        self.assertShortFiniteNumbers(data)

    def test_extreme_drawings_fill_a_picture_of_positive_size(self):
        # Too small, too large or too far from the origin for the drawing's
        # own coordinates: the picture is in pixels, the drawing still fills
        # it, and the SVG stays near the size of the file.
        circles = ["ci %d 0 1e308" % i for i in range(2000)]
        cases = {
            "tiny": ["1e-307 1e-307 3e-307 2e-307", "ci 2e-307 1.5e-307 5e-308"],
            "denormal": ["0 0 4e-323 4e-323", "1e-323 0 1e-323 4e-323"],
            "huge circles": circles,
            "far from the origin": ["1e300 1e300 1.000001e300 1.000001e300", "pt 1e300 1e300 1 2 30"],
            "huge": ["-1.7e308 -1.7e308 1.7e308 1.7e308", "ci 1e308 0 5e307 0 90 0.5 30",
                     "sc 0 0 1e308 0.5 0 0 90 0", "so 0 0 1e308 1 0 0 90 5e307 0"],
            "one far point": ["pt 1e300 -1e300"],
            # Tiny on one axis, flat and far from the origin on the other.
            "tiny, far out in x": ["ci -307 1.5e-307 5e-308"],
            "tiny, far out in y": ["ci 2e-307 1307 5e-308"],
        }
        for name, records in cases.items():
            with self.subTest(case=name):
                data_in = ("\r\n".join(records) + "\r\n").encode("ascii")
                self.put("x.txt", data_in)
                self.preview("x.txt")
                data = self.get("x.svg")
                self.assertLessEqual(len(data), 8 * len(data_in) + 8192)
                text = data.decode("utf-8")
                root = ET.fromstring(text)
                self.assertShortFiniteNumbers(text)
                drawing = next(e for e in root.iter(SVG + "svg") if e.get("class") == "drawing")
                self.assertGreater(float(drawing.get("height")), 0)
                self.assertTrue(all(float(v) > 0 for v in drawing.get("viewBox").split()[2:]))
                self.assertGreater(float(root.get("height")), 0)
                # The first entity fills the picture, whatever its size.
                first = next(iter(next(g for g in drawing.iter(SVG + "g") if g.get("class") == "d")))
                width = float(drawing.get("viewBox").split()[2])
                if first.tag == SVG + "line":
                    self.assertGreater(abs(float(first.get("x2")) - float(first.get("x1"))), 0.5 * width)
                elif first.tag == SVG + "circle" and first.get("class") == "circle":
                    self.assertGreater(float(first.get("r")), 0.2 * width)

    def test_names_beyond_the_ansi_code_page(self):
        # Japanese, and Hangul that code page 932 cannot spell: on Windows
        # they reach the program only through the wide command line.
        for name in ("図面.txt", "図面 한글.txt"):
            with self.subTest(name=name):
                self.put(name, b"0 0 1 1\r\n")
                svg = name.replace(".txt", ".svg")
                self.preview("--after", name, name)
                titles = [t.text for t in ET.fromstring(self.get(svg)).iter(SVG + "text") if t.get("class") == "title"]
                self.assertEqual(titles, [name + ": 1 line", "after: " + name + ": 1 line"])

    def test_names_that_are_no_utf8(self):
        if ARGS.runner:
            self.skipTest("a Windows name holds no stray bytes")
        self.put("ok.txt", b"0 0 1 1\r\n")
        bad = os.fsdecode(b"bad\xff.txt")
        self.put(bad, b"0 0 1 1\r\n")
        self.preview(bad)
        self.preview("-o", os.fsdecode(b"out\xfe.svg"), "--after", bad, bad)
        title = {t.get("class"): t.text for t in ET.fromstring(self.get(os.fsdecode(b"bad\xff.svg"))).iter(SVG + "text")}
        self.assertEqual(title["title"], "bad\ufffd.txt: 1 line")
        titles = [t.text for t in ET.fromstring(self.get(os.fsdecode(b"out\xfe.svg"))).iter(SVG + "text")
                  if t.get("class") == "title"]
        self.assertEqual(titles, ["bad\ufffd.txt: 1 line", "after: bad\ufffd.txt: 1 line"])
        rc, err = run(self.dir, "--after", os.fsdecode(b"none\xfe.txt"), "ok.txt")
        self.assertEqual(rc, 1)
        self.assertIn("cannot read none\ufffd.txt", err)

    def test_usage_errors(self):
        self.put("ok.txt", b"0 0 1 1\r\n")
        for args in (["--bogus", "ok.txt"], ["-o"], ["ok.txt", "other.txt"], ["-o", "ok.txt", "ok.txt"]):
            with self.subTest(args=args):
                rc, _ = run(self.dir, *args)
                self.assertEqual(rc, 2)
        self.assertEqual(self.get("ok.txt"), b"0 0 1 1\r\n")

    def test_it_speaks_the_users_language(self):
        japanese = {"M284_WINE_MESSAGES": ""} if ARGS.runner else {"LC_ALL": "ja_JP.UTF-8"}
        for env, says in [(None, "jww-preview: cannot read 無い.txt: the file or a folder on its path does not exist"),
                          (japanese, "jww-preview: 無い.txt を読めません: ファイルまたはパスのフォルダーがありません")]:
            with self.subTest(says=says):
                rc, err = run(self.dir, "無い.txt", env=env)
                self.assertEqual(rc, 1)
                self.assertIn(says, err)


def read_png(path):
    """(width, height, rows of RGBA tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + channels]) for x in range(0, stride, channels)])
        prev = line
    return width, height, rows


def render(folder, svg):
    png = os.path.join(folder, svg.replace(".svg", ".png"))
    subprocess.run(["rsvg-convert", "-b", "white", "-o", png, os.path.join(folder, svg)], check=True,
                   stderr=subprocess.PIPE)
    return read_png(png)


def pixel_of(root, x, y):
    """The pixel of the drawing point (x, y), from the picture's own frame."""
    drawing = next(e for e in root.iter(SVG + "svg") if e.get("class") == "drawing")
    vx, vy, vw, _ = (float(v) for v in drawing.get("viewBox").split())
    scale = float(drawing.get("width")) / vw
    return int((x - vx) * scale), int(float(drawing.get("y")) + (-y - vy) * scale)


class TestRender(Folder):
    def setUp(self):
        if not ARGS.render:
            self.skipTest("rendering runs in the native build")
        super().setUp()

    def assertColour(self, rows, at, colour, what):
        got = rows[at[1]][at[0]][:3]
        self.assertTrue(all(abs(g - c) <= 3 for g, c in zip(got, colour)), "%s at %s: %s" % (what, at, got))

    # Points of the fixture's drawing and the colour each must have.
    FIXTURE_PIXELS = [
        ("four-point solid", (170, 32.5), (0, 0, 255)),
        ("three-point solid", (25, 36), (0, 255, 0)),
        ("sector", (66, 106), (255, 128, 0)),
        ("segment", (92, 94), (255, 128, 0)),
        ("ring", (130, 69), (0, 128, 128)),
        ("ring's hole", (130, 60), (255, 255, 255)),
        ("half ring", (175, 67.5), (0, 128, 128)),
        ("outside the half ring's sweep", (180.3, 54.7), (255, 255, 255)),
        ("wide line of colour 3", (200, 60), (0, 192, 0)),
        ("inside the circle", (60, 60), (255, 255, 255)),
    ]

    def test_fixture_renders_with_its_colours(self):
        self.put("f.txt", fixture("all_kinds.txt"))
        self.preview("f.txt")
        root = ET.fromstring(self.get("f.svg"))
        width, height, rows = render(self.dir, "f.svg")
        self.assertEqual((width, height), (int(root.get("width")), int(root.get("height"))))
        for what, point, colour in self.FIXTURE_PIXELS:
            with self.subTest(what=what):
                self.assertColour(rows, pixel_of(root, *point), colour, what)

    def test_after_picture_renders_the_selection_faint(self):
        self.put("f.txt", fixture("all_kinds.txt"))
        self.put("cmd.txt", b"lg0\r\nly0\r\nlc2\r\nlt1\r\nlw9\r\n10 70 190 70\r\n")
        self.preview("--after", "cmd.txt", "-o", "both.svg", "f.txt")
        root = ET.fromstring(self.get("both.svg"))
        _, _, rows = render(self.dir, "both.svg")
        # Blue at 0.3 over white, and the command's black line on top.
        self.assertColour(rows, pixel_of(root, 170, 32.5), (178, 178, 255), "faint solid")
        self.assertColour(rows, pixel_of(root, 50, 70), (0, 0, 0), "line of the commands")

    def test_generated_file_renders(self):
        generate(os.path.join(self.dir, "gen.txt"), 5000, 5, "cp932")
        self.preview("-o", "gen.svg", "gen.txt")
        width, height, _ = render(self.dir, "gen.svg")
        self.assertEqual(width, 960)
        self.assertGreater(height, 0)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--runner")
    parser.add_argument("--render", action="store_true")
    ARGS, rest = parser.parse_known_args()
    ARGS.exe = os.path.abspath(ARGS.exe)
    # Its messages in English (natively the locale, under Wine the user's interface language).
    os.environ.update({"M284_WINE_MESSAGES": "C"} if ARGS.runner else {"LC_ALL": "C.UTF-8"})
    if ARGS.runner:
        ARGS.runner = os.path.abspath(ARGS.runner)
    if ARGS.render and shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert is missing (Debian package librsvg2-bin; tools/setup installs it)")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
