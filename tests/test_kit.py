#!/usr/bin/env python3
"""Tests of jww-run and jww-check, run as programs the way a tool author runs them.

    test_kit.py --bin DIR [--runner WRAPPER] [--windows-bin DIR]

--bin is the build folder: kit/jww-run, kit/jww-check, app/m284,
examples/jww-*, tests/kit-misbehave (with .exe in a cross build, run through
--runner). --windows-bin, given to a native run, is a cross build whose
m284.exe the native jww-run starts under Wine.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "data", "examples", "JWC_TEMP.TXT")
ARGS = None

# jww-run's exit statuses, one per outcome.
WELL_FORMED, RUN_FAILED, NOT_ACCEPTED, NO_FILE, MALFORMED, TIMED_OUT, CRASHED, TOOL_FAILED = 0, 1, 2, 3, 4, 5, 6, 7

# A crash of a tool must stay a signal: the sanitizers' own handlers off.
os.environ["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""),
    "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigill=0:handle_sigfpe=0"]))


def exe(path):
    return path + (".exe" if ARGS.runner else "")


def program(name):
    return exe(os.path.join(ARGS.bin, name))


def command(name, *args):
    return ([ARGS.runner] if ARGS.runner else []) + [program(name)] + list(args)


# The kit speaks the user's language: natively by the locale, under Wine by
# the user's interface language. Every run is in English (main) but where a
# test asks for Japanese.
LANGUAGES = {
    "en": ({"LC_ALL": "C.UTF-8"}, {"M284_WINE_MESSAGES": "C"}),
    "ja": ({"LC_ALL": "ja_JP.UTF-8"}, {"M284_WINE_MESSAGES": ""}),
}


def language_env(language):
    native, wine = LANGUAGES[language]
    return wine if ARGS.runner else native


def run(name, *args, timeout=120, language="en", cwd=None):
    """Runs a kit program; (status, what it printed)."""
    p = subprocess.run(command(name, *args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                       env=dict(os.environ, **language_env(language)), cwd=cwd)
    return p.returncode, p.stdout.decode("utf-8", "replace").replace("\r\n", "\n")


def scratch_of(out):
    """The scratch folder a jww-run's report names, as a path of this system."""
    m = re.search(r"\) from (.*)[\\/]current\n", out)
    if not m:
        return None
    path = m.group(1)
    return path[2:].replace("\\", "/") if re.match(r"[Zz]:\\", path) else path


def peak_kib(cmd):
    """Runs cmd alone; its peak resident memory in KiB and its output's size."""
    probe = ("import resource, subprocess, sys\n"
             "p = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, len(p.stdout), p.stdout[-300:])\n")
    # The address sanitizer's quarantine holds freed memory back: kept small,
    # so that the peak is the program's.
    env = dict(os.environ, ASAN_OPTIONS=os.environ["ASAN_OPTIONS"] + ":quarantine_size_mb=16")
    out = subprocess.run([sys.executable, "-c", probe] + cmd, stdout=subprocess.PIPE, check=True, env=env).stdout.decode()
    peak, size, tail = out.split(" ", 2)
    return int(peak), int(size), tail


# How each misbehaving tool's run ends: (argument, options, status, words),
# natively and for the .exe.
def misbehaving_cases(windows):
    cases = [
        ("crash", [], CRASHED, "outcome: crashed"),
        ("null", [], CRASHED, "exception code 0xC0000005, access violation" if windows else "signal 11, SIGSEGV"),
        ("overflow", [], CRASHED, "exception code 0xC00000FD, stack overflow" if windows else "SIGSEGV"),
        ("abort", [], TOOL_FAILED if windows else CRASHED, "the tool failed: exit status 3" if windows else "SIGABRT"),
        ("return5", [], TOOL_FAILED, "outcome: the tool failed: exit status 5"),
        ("failedsave", [], TOOL_FAILED, "exit status 1 after"),
        ("failedsave", [], TOOL_FAILED, "JWC_TEMP.TXT is as the host wrote it"),
        ("hang", ["--timeout", "1.5"], TIMED_OUT, "outcome: timed out: stopped after"),
        ("hang", ["--timeout", "1.5"], TIMED_OUT, "(--timeout 1.5)"),
        ("cwd", [], NOT_ACCEPTED, "it wrote JWC_TEMP.TXT into the current folder, not beside itself"),
        ("nosave", [], NOT_ACCEPTED, "outcome: not accepted"),
        ("malformed", [], MALFORMED, "JWC_TEMP.TXT:2: \"lc5.5\""),
        ("delete", [], NO_FILE, "outcome: no file: JWC_TEMP.TXT is gone"),
        ("directory", [], NO_FILE, "a directory is in its place"),
    ]
    if not windows:
        cases += [
            ("fifo", [], NO_FILE, "a FIFO is in its place"),
            ("socket", [], NO_FILE, "a socket is in its place"),
            ("link", [], WELL_FORMED, "JWC_TEMP.TXT is a link to "),
            ("linkdir", [], NO_FILE, ", a directory"),
        ]
    return cases


class JwwRun(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="m284-kit-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def outcome(self, status, out, expected_status, says):
        self.assertEqual(status, expected_status, out)
        self.assertIn(says, out)

    def test_m284_draws_a_well_formed_line(self):
        keep = os.path.join(self.dir, "keep")
        status, out = run("kit/jww-run", "--keep", keep, "--file", EXAMPLE, "--print", program("app/m284"))
        self.outcome(status, out, WELL_FORMED, "outcome: command file, well-formed")
        self.assertIn("1 line; 5 attribute lines (lg2 ly3 lc5 lt1 lw3)", out)
        # The tool's folder is kept, with the settings file m284 writes beside itself.
        self.assertTrue(os.path.isfile(os.path.join(keep, "tool", "m284.dat")))
        self.assertIn("   6  100 200 350.5 200", out)

    def test_every_example_tool(self):
        for tool, args in [("jww-circles", []), ("jww-polyline", ["/C"]), ("jww-move", []), ("jww-frame", ["/A", "10"]),
                           ("jww-reemit", ["--polylines"])]:
            status, out = run("kit/jww-run", "--file", EXAMPLE, program("examples/" + tool), *args)
            self.outcome(status, out, WELL_FORMED, "outcome: command file, well-formed")

    def test_a_file_built_from_options(self):
        status, out = run("kit/jww-run", "--points", "0,0 100,50", "--current", "lg1,ly2,lc3,lt2,lw4", "--utf8",
                          "--select", EXAMPLE, "--print", program("app/m284"))
        self.outcome(status, out, WELL_FORMED, "outcome: command file, well-formed")
        self.assertIn("exchange file built: 2 points, 7 entities, current lg1,ly2,lc3,lt2,lw4, UTF-8", out)
        self.assertIn("(lg1 ly2 lc3 lt2 lw4)", out)
        self.assertIn("0 0 100 50", out)

    @unittest.skipIf(shutil.which("awk") is None, "no awk")
    def test_an_awk_script_on_standard_output(self):
        if ARGS.runner:
            self.skipTest("awk is a tool of the native run")
        status, out = run("kit/jww-run", "--points", "1000,2000 6000,2000", "--interpreter", "awk -f", "--stdout",
                          "--print", os.path.join(HERE, "kit", "line.awk"))
        self.outcome(status, out, WELL_FORMED, "outcome: command file, well-formed")
        self.assertIn("1 line; 1 attribute line (lc2)", out)

    def check_misbehaving(self, jww_run, tool, windows):
        for how, options, expected, says in misbehaving_cases(windows):
            with self.subTest(how=how, says=says):
                status, out = jww_run(*options, "--file", EXAMPLE, tool, how)
                self.outcome(status, out, expected, says)
                scratch = scratch_of(out)
                self.assertTrue(scratch, out)
                self.assertFalse(os.path.exists(scratch), out)

    def check_left_behind(self, jww_run, tool):
        """A process left behind is stopped before the file is judged, and
        two runs at once leave each other's processes alone."""
        pid_file = os.path.join(self.dir, "pid")
        keep = os.path.join(self.dir, "keep")
        results = {}

        def start(name, *args):
            results[name] = subprocess.Popen(jww_run(*args), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

        start("work", "--file", EXAMPLE, tool, "work")
        start("detach", "--keep", keep, "--file", EXAMPLE, tool, "detach", pid_file)
        out = {k: p.communicate(timeout=300)[0].decode("utf-8", "replace").replace("\r\n", "\n") for k, p in results.items()}
        self.outcome(results["work"].returncode, out["work"], WELL_FORMED, "1 attribute line (lc3)")
        self.assertNotIn("left running", out["work"])
        self.outcome(results["detach"].returncode, out["detach"], WELL_FORMED, "1 process left running was stopped")
        self.assertIn("JWC_TEMP.TXT: well-formed, 1 line;", out["detach"])
        with open(os.path.join(keep, "tool", "JWC_TEMP.TXT"), "rb") as f:
            left = f.read()
        self.assertNotIn(b"lc9", left)
        with open(pid_file) as f:
            pid = int(f.read())
        if not ARGS.runner and not tool.endswith(".exe"):
            with self.assertRaises(ProcessLookupError):
                os.kill(pid, 0)
        else:
            # A Windows process id: what it would write shows instead.
            time.sleep(1)
            with open(os.path.join(keep, "tool", "JWC_TEMP.TXT"), "rb") as f:
                self.assertEqual(f.read(), left)

    @unittest.skipIf(shutil.which("awk") is None, "no awk")
    def test_the_starter_awk_script_takes_its_options(self):
        if ARGS.runner:
            self.skipTest("awk is a tool of the native run")
        starter = os.path.join(HERE, "..", "examples", "starter.awk")
        status, out = run("kit/jww-run", "--points", "0,0 100,0 100,50", "--interpreter", "awk -f", "--stdout",
                          "--print", starter, "/C5")
        self.outcome(status, out, WELL_FORMED, "2 lines; 1 attribute line (lc5)")
        self.assertIn("   3  100 0 100 50", out)

    def test_misbehaving_tools(self):
        self.check_misbehaving(lambda *a: run("kit/jww-run", *a), program("tests/kit-misbehave"), bool(ARGS.runner))

    def test_what_a_tool_leaves_running_is_stopped(self):
        self.check_left_behind(lambda *a: command("kit/jww-run", *a), program("tests/kit-misbehave"))

    def test_misbehaving_exe_under_wine(self):
        if not ARGS.windows_bin:
            self.skipTest("no cross build given")
        tool = os.path.join(ARGS.windows_bin, "tests", "kit-misbehave.exe")
        self.check_misbehaving(lambda *a: run("kit/jww-run", *a, timeout=300), tool, True)
        self.check_left_behind(lambda *a: command("kit/jww-run", *a), tool)

    def test_stopped_by_a_signal_it_cleans_up(self):
        if ARGS.runner:
            self.skipTest("a signal to a program under Wine")
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(sig=sig):
                p = subprocess.Popen(command("kit/jww-run", "--file", EXAMPLE, program("tests/kit-misbehave"), "hang"),
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                out = b""
                while b"running " not in out:
                    out += p.stdout.readline()
                p.send_signal(sig)
                out = (out + p.communicate(timeout=60)[0]).decode("utf-8", "replace")
                self.assertEqual(p.returncode, -sig, out)
                self.assertIn("the tool and what it started were stopped", out)
                self.assertFalse(os.path.exists(scratch_of(out)), out)

    def test_output_is_bounded(self):
        if ARGS.runner:
            self.skipTest("the peak of a process under Wine")
        peak, size, tail = peak_kib(command("kit/jww-run", "--file", EXAMPLE, program("tests/kit-misbehave"), "flood"))
        self.assertLess(peak, 256 * 1024)
        self.assertLess(size, 256 * 1024)
        self.assertIn("outcome: malformed", tail)
        status, out = run("kit/jww-run", "--file", EXAMPLE, program("tests/kit-misbehave"), "flood")
        self.assertIn("bytes left out", out)
        self.assertIn("more faults not shown", out)

    def test_scripts_outcomes(self):
        if ARGS.runner or shutil.which("sh") is None:
            self.skipTest("sh is a tool of the native run")
        cases = [
            ("echo lc2; echo 1 2 3 4", WELL_FORMED, "outcome: command file, well-formed"),
            ("true", NOT_ACCEPTED, "outcome: not accepted"),
            ("echo lc2; exit 3", TOOL_FAILED, "JWC_TEMP.TXT is as the host wrote it"),
        ]
        for body, expected, says in cases:
            with self.subTest(body=body):
                script = os.path.join(self.dir, "tool.sh")
                with open(script, "w") as f:
                    f.write(body + "\n")
                status, out = run("kit/jww-run", "--file", EXAMPLE, "--interpreter", "sh", "--stdout", "--", script)
                self.outcome(status, out, expected, says)
        # An interpreter named by a path relative to the current folder is
        # found, though the script starts from another folder.
        os.makedirs(os.path.join(self.dir, "bin"))
        shutil.copy(shutil.which("sh"), os.path.join(self.dir, "bin", "mysh"))
        with open(script, "w") as f:
            f.write("echo lc2; echo 1 2 3 4\n")
        status, out = run("kit/jww-run", "--file", EXAMPLE, "--interpreter", "bin/mysh -e", "--stdout", script,
                          cwd=self.dir)
        self.outcome(status, out, WELL_FORMED, "outcome: command file, well-formed")
        self.assertIn("(script, by " + os.path.join(self.dir, "bin", "mysh") + " -e)", out)

    def test_wines_own_lines_are_shown_apart(self):
        if ARGS.runner or shutil.which("sh") is None:
            self.skipTest("sh is a tool of the native run")
        script = os.path.join(self.dir, "tool.sh")
        with open(script, "w") as f:
            f.write("echo 'wine: created the configuration directory' >&2\n"
                    "echo 'tool: radius missing' >&2\n"
                    "echo '0024:err:module:import_dll Library x.dll not found' >&2\n")
        status, out = run("kit/jww-run", "--file", EXAMPLE, "--interpreter", "sh", "--", script)
        self.assertEqual(status, NOT_ACCEPTED, out)
        tool = out.index("on standard error:")
        wine = out.index("Wine itself printed (not the tool):")
        self.assertLess(tool, out.index("| tool: radius missing"))
        self.assertLess(out.index("| tool: radius missing"), wine)
        self.assertLess(wine, out.index("| wine: created the configuration directory"))
        self.assertLess(wine, out.index("| 0024:err:module:import_dll"))

    def test_pictures_before_and_after(self):
        svg = os.path.join(self.dir, "svg")
        status, out = run("kit/jww-run", "--file", EXAMPLE, "--svg", svg, program("app/m284"))
        self.outcome(status, out, WELL_FORMED, "picture after:")
        for name in ("before.svg", "after.svg"):
            with open(os.path.join(svg, name), "rb") as f:
                self.assertIn(b"<svg", f.read(400))

    def test_wrong_command_lines(self):
        for args in [[], ["--timeout", "x", program("app/m284")], ["--file", EXAMPLE, "--points", "1,1", program("app/m284")],
                     [os.path.join(self.dir, "no-such-tool")]]:
            status, out = run("kit/jww-run", *args)
            self.assertEqual(status, 1, out)
        if not ARGS.runner:
            env = dict(os.environ, TMPDIR=os.path.join(self.dir, "no-such-folder"))
            p = subprocess.run(command("kit/jww-run", "--file", EXAMPLE, program("app/m284")), env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertEqual(p.returncode, 1, p.stdout)
            self.assertIn(b"no-such-folder is no folder (TMPDIR)", p.stdout)

    def test_m284_exe_under_wine(self):
        if not ARGS.windows_bin:
            self.skipTest("no cross build given")
        status, out = run("kit/jww-run", "--file", EXAMPLE, os.path.join(ARGS.windows_bin, "app", "m284.exe"), timeout=300)
        self.outcome(status, out, WELL_FORMED, "under Wine, GUI on a virtual display")
        self.assertIn("1 line; 5 attribute lines (lg2 ly3 lc5 lt1 lw3)", out)


class NamesBeyondTheCodePage(unittest.TestCase):
    """Japanese, and Hangul that code page 932 cannot spell: on Windows they
    reach the kit only through the wide command line, and the tool only
    through a wide command line jww-run quotes."""

    def setUp(self):
        self.dir = os.path.join(tempfile.mkdtemp(prefix="m284-kit-"), "図面 한글")
        os.mkdir(self.dir)

    def tearDown(self):
        shutil.rmtree(os.path.dirname(self.dir), ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_jww_run_names_and_arguments(self):
        tool = self.path(exe("道具 한글"))
        shutil.copy(program("tests/kit-misbehave"), tool)
        exchange = self.path("交換 한글.txt")
        shutil.copy(EXAMPLE, exchange)
        with_file = self.path("付属 한글.dat")
        with open(with_file, "wb") as f:
            f.write(b"beside the tool\r\n")
        keep, svg = self.path("保存 한글"), self.path("絵 한글")
        # Blanks, quotes and backslashes before them, an empty argument: each
        # must arrive as it was given.
        tool_args = ["한글 인수", "図面", 'say "hi"', "a b\\", "c\\\\\"d", "x\\y z", ""]
        status, out = run("kit/jww-run", "--keep", keep, "--with", with_file, "--file", exchange, "--svg", svg,
                          tool, "args", *tool_args, timeout=300)
        self.assertEqual(status, WELL_FORMED, out)
        self.assertIn("exchange file: " + exchange, out)
        self.assertIn("running " + os.path.basename(tool) + " args 한글 인수", out)
        self.assertIn("it printed:\n" + "".join("| [%s]\n" % a for a in tool_args), out)
        self.assertIn("outcome: command file, well-formed", out)
        for kept in (os.path.basename(tool), "付属 한글.dat", "JWC_TEMP.TXT"):
            self.assertTrue(os.path.isfile(os.path.join(keep, "tool", kept)), kept)
        for name in ("before.svg", "after.svg"):
            # Made whole by jww-run: a Windows name under Wine.
            self.assertRegex(out, r"picture %s: .*絵 한글[\\/]%s\n" % (name[:-4], name))
            self.assertTrue(os.path.isfile(os.path.join(svg, name)), name)

    def test_jww_run_builds_from_a_selection_and_names_what_is_missing(self):
        selection = self.path("選択 한글.txt")
        shutil.copy(EXAMPLE, selection)
        status, out = run("kit/jww-run", "--select", selection, "--points", "0,0 10,0", program("app/m284"), timeout=300)
        self.assertEqual(status, WELL_FORMED, out)
        self.assertIn("exchange file built: 2 points, 7 entities", out)
        missing = self.path("無い 한글.txt")
        status, out = run("kit/jww-run", "--file", missing, program("app/m284"))
        self.assertEqual(status, 1, out)
        self.assertIn("cannot read " + missing, out)
        status, out = run("kit/jww-run", "--file", selection, self.path(exe("無い道具 한글")))
        self.assertEqual(status, 1, out)
        self.assertIn("no such tool: " + self.path(exe("無い道具 한글")), out)

    def test_jww_check_names(self):
        good = self.path("検査 한글.txt")
        shutil.copy(os.path.join(HERE, "data", "examples", "move.txt"), good)
        status, out = run("kit/jww-check", good)
        self.assertEqual(status, 0, out)
        self.assertIn(good + ": well-formed", out)
        missing = self.path("無い 한글.txt")
        status, out = run("kit/jww-check", good, missing)
        self.assertEqual(status, 1, out)
        self.assertIn(good + ": well-formed", out)
        self.assertIn(missing + ": cannot be read", out)


class JwwCheck(unittest.TestCase):
    def test_a_faulty_file_names_its_line(self):
        folder = tempfile.mkdtemp(prefix="m284-kit-")
        try:
            bad = os.path.join(folder, "bad.txt")
            with open(bad, "wb") as f:
                f.write(b"lg2\r\nci 0 0\r\nlw99999\r\n")
            status, out = run("kit/jww-check", bad)
            self.assertEqual(status, 1, out)
            self.assertIn("bad.txt:2: \"ci\": a circle (an arc: 7) takes 3 numbers, not 2", out)
            self.assertIn("bad.txt:3: \"lw99999\": width 99999 outside 0..30000", out)
            self.assertIn("bad.txt: 2 faults, 3 lines", out)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def test_the_hosts_file_is_no_command_file(self):
        status, out = run("kit/jww-check", EXAMPLE)
        self.assertEqual(status, 1, out)
        status, out = run("kit/jww-check", os.path.join(HERE, "data", "examples", "move.txt"))
        self.assertEqual(status, 0, out)
        self.assertIn("well-formed", out)

    def test_memory_is_bounded_on_a_large_file(self):
        if ARGS.runner:
            self.skipTest("the peak of a process under Wine")
        folder = tempfile.mkdtemp(prefix="m284-kit-")
        try:
            big = os.path.join(folder, "big.txt")
            with open(big, "wb") as f:
                for _ in range(64):
                    f.write(b"lgZ\n" * (1 << 18))
            peak, size, tail = peak_kib(command("kit/jww-check", big))
            self.assertLess(peak, 256 * 1024)
            self.assertLess(size, 64 * 1024)
            self.assertIn("more faults not shown", tail)
            self.assertIn("33554432 faults, 16777216 lines", tail)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class Languages(unittest.TestCase):
    """The kit in English and in Japanese: the same statuses and FILE:LINE: form, each in its own words."""

    def test_faults_and_outcomes_in_both_languages(self):
        folder = tempfile.mkdtemp(prefix="m284-kit-")
        try:
            bad = os.path.join(folder, "bad.txt")
            with open(bad, "wb") as f:
                f.write(b"lg2\r\nci 0 0\r\nlw99999\n")
            misbehave = program("tests/kit-misbehave")
            cases = [
                (("kit/jww-check", bad), 1,
                 [bad + ':2: "ci": a circle (an arc: 7) takes 3 numbers, not 2',
                  bad + ":3: the line ends in LF alone, not CR LF", bad + ": 3 faults, 3 lines; 1 command"],
                 [bad + ':2: "ci": 円（円弧は 7 個）の数値は 3 個です（2 個ではありません）',
                  bad + ":3: 行末が CR LF ではなく LF だけです", bad + ": 誤り 3 件、3 行。コマンド 1"]),
                (("kit/jww-run", "--file", EXAMPLE, program("app/m284")), WELL_FORMED,
                 ["outcome: command file, well-formed", "JWC_TEMP.TXT: well-formed, 6 lines; 6 commands: 1 line;"],
                 ["結果: コマンドファイル、正しい形式です", "JWC_TEMP.TXT: 正しい形式、6 行。コマンド 6（線 1）、属性行 5（lg2 ly3 lc5 lt1 lw3）、図形 1"]),
                (("kit/jww-run", "--file", EXAMPLE, misbehave, "return5"), TOOL_FAILED,
                 ["outcome: the tool failed: exit status 5 after"],
                 ["結果: ツールが失敗しました: ", "後に終了状態 5。JWC_TEMP.TXT はホストが書いたままです"]),
                (("kit/jww-run", "--file", EXAMPLE, misbehave, "delete"), NO_FILE,
                 ["outcome: no file: JWC_TEMP.TXT is gone (the write-back failed)"],
                 ["結果: ファイルなし: JWC_TEMP.TXT がなくなりました（書き戻しに失敗しました）"]),
                (("kit/jww-run", "--timeout", "0", misbehave), RUN_FAILED,
                 ["jww-run: --timeout takes a number of seconds above 0"],
                 ["jww-run: --timeout には 0 より大きい秒数を指定します"]),
            ]
            for args, status, english, japanese in cases:
                for language, words in (("en", english), ("ja", japanese)):
                    with self.subTest(args=args[0], case=args[-1], language=language):
                        got, out = run(*args, language=language)
                        self.assertEqual(got, status, out)
                        for w in words:
                            self.assertIn(w, out)
                        if language == "ja":
                            self.assertNotIn("outcome:", out)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runner")
    parser.add_argument("--windows-bin")
    ARGS, rest = parser.parse_known_args()
    ARGS.bin = os.path.abspath(ARGS.bin)
    os.environ.update(language_env("en"))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
