#!/usr/bin/env python3
"""Tests of jww-reemit run as a program, with the names a user gives it.

    test_reemit_program.py --exe PATH --input EXCHANGE_FILE [--runner WRAPPER]

--runner runs the executable through a wrapper (tools/wine-run for the
Windows build); every run happens in a fresh folder with relative names.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def run(folder, *args):
    """Runs the tool in folder; (status, stderr)."""
    cmd = ([ARGS.runner] if ARGS.runner else []) + [ARGS.exe] + list(args)
    p = subprocess.run(cmd, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return p.returncode, p.stderr.decode("utf-8", "replace")


class ReemitNames(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="reemit-")
        with open(ARGS.input, "rb") as f:
            self.input = f.read()

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def put(self, name):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(self.input)

    def get(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def reemit(self, *args):
        rc, err = run(self.dir, *args)
        self.assertEqual(rc, 0, err)

    def test_names_beyond_the_ansi_code_page(self):
        # What an ASCII name gives, every other name must give too. Japanese,
        # and Hangul that code page 932 cannot spell: on Windows they reach
        # the program only through the wide command line.
        self.put("plain.txt")
        self.reemit("plain.txt")
        expected = self.get("plain.txt")
        self.assertNotEqual(expected, self.input)
        for name in ("図面.txt", "図面 한글.txt"):
            with self.subTest(name=name):
                self.put(name)
                out = "出力 " + name
                self.reemit("--polylines", "-o", out, name)
                self.assertEqual(self.get(name), self.input)
                self.reemit("-o", out, name)
                self.assertEqual(self.get(out), expected)
                self.reemit(name)
                self.assertEqual(self.get(name), expected)

    def test_errors(self):
        rc, err = run(self.dir, "無い 한글.txt")
        self.assertEqual(rc, 1)
        self.assertIn("cannot read 無い 한글.txt", err)
        self.put("ok.txt")
        for args in (["--bogus", "ok.txt"], ["ok.txt", "-o"], ["ok.txt", "other.txt"]):
            with self.subTest(args=args):
                rc, _ = run(self.dir, *args)
                self.assertEqual(rc, 2)
        self.assertEqual(self.get("ok.txt"), self.input)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--runner")
    ARGS, rest = parser.parse_known_args()
    ARGS.exe = os.path.abspath(ARGS.exe)
    if ARGS.runner:
        ARGS.runner = os.path.abspath(ARGS.runner)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
