#!/usr/bin/env python3
"""Tests of jww-new, jww-zip and jww-ansi run as programs, in a fresh folder
with relative names (building the project jww-new makes is the package
test's: it needs the installed package).

    test_starter_kit.py --bin DIR [--runner WRAPPER]

--bin is the build folder (kit/jww-*, with .exe in a cross build, run
through --runner: tools/wine-run).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

ARGS = None


def run(folder, name, *args, env=None):
    """Runs a kit program in folder; (status, what it printed)."""
    exe = os.path.join(ARGS.bin, "kit", name + (".exe" if ARGS.runner else ""))
    cmd = ([ARGS.runner] if ARGS.runner else []) + [exe] + list(args)
    p = subprocess.run(cmd, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120,
                       env=dict(os.environ, **(env or {})))
    return p.returncode, p.stdout.decode("utf-8", "replace")


class InFolder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="m284-starter-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def put(self, name, data):
        os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
        with open(self.path(name), "wb") as f:
            f.write(data)

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()


class JwwZip(InFolder):
    FILES = {"b.txt": b"second\n", "a/z.bin": bytes(range(256)) * 3, "a/empty": b"", "図面.txt": "図".encode()}

    def make(self, *args, env=None):
        for name, data in self.FILES.items():
            self.put(os.path.join("in", name), data)
        os.chmod(self.path("in", "b.txt"), 0o755)
        status, out = run(self.dir, "jww-zip", "out.zip", "in", *args, env=env)
        self.assertEqual(status, 0, out)
        return self.get("out.zip")

    def test_entries_are_the_files_sorted_with_their_bytes_time_and_mode(self):
        # Odd seconds go to the two-second step below; before 1980 is 1980.
        for args, env, when in [(["1700000001"], None, (2023, 11, 14, 22, 13, 20)),
                                ([], {"SOURCE_DATE_EPOCH": "951782400"}, (2000, 2, 29, 0, 0, 0)),
                                (["0"], None, (1980, 1, 1, 0, 0, 0))]:
            with self.subTest(args=args, env=env):
                data = self.make(*args, env=env)
                with zipfile.ZipFile(self.path("out.zip")) as z:
                    self.assertIsNone(z.testzip())
                    self.assertEqual(z.namelist(), sorted(self.FILES))
                    for entry in z.infolist():
                        self.assertEqual(z.read(entry), self.FILES[entry.filename])
                        self.assertEqual(entry.date_time, when)
                        self.assertEqual(entry.extra, b"")
                        # On Windows the executable bit is the .exe's alone.
                        executable = entry.filename == "b.txt" and not ARGS.runner
                        self.assertEqual(entry.external_attr >> 16, 0o100755 if executable else 0o100644)
                # The same files and time, the same bytes.
                os.utime(self.path("in", "b.txt"), (0, 0))
                self.assertEqual(self.make(*args, env=env), data)

    def test_refusals_write_nothing(self):
        self.put("in/a.txt", b"a")
        for args, expected in [(["out.zip", "missing"], 1), (["out.zip", "in", "-5"], 2),
                               (["out.zip", "in", "12x"], 2), (["out.zip"], 2)]:
            with self.subTest(args=args):
                status, out = run(self.dir, "jww-zip", *args)
                self.assertEqual(status, expected, out)
                self.assertFalse(os.path.exists(self.path("out.zip")))


class JwwAnsi(InFolder):
    def test_code_page_932_with_cr_lf(self):
        for name, text in [("lf", "図面\nline 2\n".encode()), ("bom and cr lf", b"\xef\xbb\xbf" + "図面\r\nline 2".encode()),
                           ("mixed", "図面\r\nline 2\n".encode())]:
            with self.subTest(name):
                self.put("in.txt", text)
                status, out = run(self.dir, "jww-ansi", "in.txt", "out.txt")
                self.assertEqual(status, 0, out)
                self.assertEqual(self.get("out.txt"), "図面\r\nline 2\r\n".encode("cp932"))

    def test_what_the_code_page_lacks_writes_nothing(self):
        for name, text in [("hangul", "図面 한글\n".encode()), ("no UTF-8", b"\xff\xfe abc\n")]:
            with self.subTest(name):
                self.put("in.txt", text)
                status, out = run(self.dir, "jww-ansi", "in.txt", "out.txt")
                self.assertEqual(status, 1, out)
                self.assertIn("lacks", out)
                self.assertFalse(os.path.exists(self.path("out.txt")))


class JwwNew(InFolder):
    def test_a_project_with_the_name_filled_in_and_a_fixture_the_host_would_write(self):
        status, out = run(self.dir, "jww-new", "my_tool-2")
        self.assertEqual(status, 0, out)
        for name in ["CMakeLists.txt", "main.cpp", "readme.txt", "LICENSE", ".gitignore"]:
            text = self.get(os.path.join("my_tool-2", name)).decode("utf-8")
            self.assertNotIn("@NAME@", text, name)
            self.assertNotIn("@VERSION@", text, name)
        cmake = self.get("my_tool-2/CMakeLists.txt").decode()
        self.assertIn("project(my_tool-2 ", cmake)
        self.assertRegex(cmake, r"find_package\(jwwgaibu \d+\.\d+ REQUIRED\)")
        self.assertIn('"my_tool-2: %s\\n"', self.get("my_tool-2/main.cpp").decode())
        # As the host writes it: code page 932, CR LF, the points the test draws at.
        fixture = self.get("my_tool-2/tests/JWC_TEMP.TXT")
        self.assertEqual(fixture.count(b"\n"), fixture.count(b"\r\n"))
        self.assertIn(b"hp1 0 0\r\nhp2 100 0\r\nhp3 100 50\r\n", fixture)
        self.assertIn(b"\r\nlc5\r\n", fixture)

    def test_refusals_leave_what_is_there(self):
        self.put("taken/keep.txt", b"mine")
        for name, expected in [("taken", 1), ("2tool", 2), ("my tool", 2), ("ツール", 2), ("", 2)]:
            with self.subTest(name=name):
                status, out = run(self.dir, "jww-new", name)
                self.assertEqual(status, expected, out)
                self.assertEqual(sorted(os.listdir(self.dir)), ["taken"])
                self.assertEqual(self.get("taken/keep.txt"), b"mine")

    def test_it_speaks_the_users_language(self):
        japanese = {"M284_WINE_MESSAGES": ""} if ARGS.runner else {"LC_ALL": "ja_JP.UTF-8"}
        for env, says in [(None, "2tool: a tool's name is letters, digits"),
                          (japanese, "2tool: ツールの名前は英字、数字、\"-\"、\"_\" で、英字で始めます")]:
            with self.subTest(says=says):
                status, out = run(self.dir, "jww-new", "2tool", env=env)
                self.assertEqual(status, 2, out)
                self.assertIn(says, out)
        # A Japanese author's project: the same code, its comments in Japanese.
        status, out = run(self.dir, "jww-new", "jp_tool", env=japanese)
        self.assertEqual(status, 0, out)
        self.assertIn("jp_tool を作りました", out)
        self.assertIn("// jp_tool: ホストの CAD プログラムの外部変形。", self.get("jp_tool/main.cpp").decode("utf-8"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runner")
    ARGS, rest = parser.parse_known_args()
    ARGS.bin = os.path.abspath(ARGS.bin)
    # English unless a test asks for Japanese (natively the locale, under Wine
    # the user's interface language).
    os.environ.update({"M284_WINE_MESSAGES": "C"} if ARGS.runner else {"LC_ALL": "C.UTF-8"})
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
