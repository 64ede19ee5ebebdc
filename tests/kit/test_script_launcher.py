#!/usr/bin/env python3
"""The script launcher under Wine, with a stand-in interpreter built for the
test: copied beside a script under its name, it runs the script by the
interpreter named in the one-line file or found on PATH, from its own folder,
with its arguments exactly as given, and ends with the script's status.

Usage: test_script_launcher.py LAUNCHER STAND_IN WINE_RUN
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

LAUNCHER, STAND_IN, WINE_RUN = sys.argv[1:4] if len(sys.argv) >= 4 else ('', '', '')

# Arguments a quoting fault would change: blanks, quotes, backslashes before
# a quote and at the end, an empty one, text beyond the ANSI code page.
TRICKY = ['plain', 'two words', 'a"quote', 'back\\slash', 'end\\', 'end\\\\', '\\"x', '', 'tab\there',
          '寸法 ✓']


def windows(path):
    return 'Z:' + os.path.abspath(path).replace('/', '\\')


class ScriptLauncher(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix='m284-launcher.')
        self.tool = os.path.join(self.work, 'my tool')
        os.makedirs(self.tool)
        shutil.copy(LAUNCHER, os.path.join(self.tool, 'circles.exe'))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def script(self, name, status):
        with open(os.path.join(self.tool, name), 'w') as f:
            f.write(f'{status}\n')
        return os.path.join(self.tool, name)

    def run_launcher(self, args, path_dir=None, language='C'):
        # Its words in the user's interface language: English unless asked.
        env = dict(os.environ, M284_WINE_MESSAGES=language)
        if path_dir:
            env['WINEPATH'] = windows(path_dir)
        # Started from another folder, as the host may start it.
        return subprocess.run([WINE_RUN, os.path.join(self.tool, 'circles.exe')] + args, cwd=self.work, env=env,
                              capture_output=True)

    def launched(self):
        with open(os.path.join(self.tool, 'launched.txt'), encoding='utf-8') as f:
            return f.read().split('\n')[:-1]

    def test_interpreter_on_path_by_extension(self):
        bin_dir = os.path.join(self.work, 'bin')
        os.makedirs(bin_dir)
        shutil.copy(STAND_IN, os.path.join(bin_dir, 'python.exe'))
        script = self.script('circles.py', 7)
        run = self.run_launcher(TRICKY, path_dir=bin_dir)
        self.assertEqual(run.returncode, 7, run.stderr)
        self.assertEqual(self.launched(), [windows(self.tool), windows(script)] + TRICKY)

    def test_interpreter_named_in_the_one_line_file(self):
        other = os.path.join(self.work, 'awk here')
        os.makedirs(other)
        shutil.copy(STAND_IN, os.path.join(other, 'my awk.exe'))
        with open(os.path.join(self.tool, 'circles.interpreter'), 'w', encoding='utf-8') as f:
            f.write(f'"{windows(os.path.join(other, "my awk.exe"))}" -f  \r\n')
        script = self.script('circles.awk', 3)
        run = self.run_launcher(['/C5'])
        self.assertEqual(run.returncode, 3, run.stderr)
        self.assertEqual(self.launched(), [windows(self.tool), '-f', windows(script), '/C5'])

    def test_no_interpreter_or_no_script_is_an_error(self):
        self.script('circles.py', 0)
        run = self.run_launcher([], path_dir=self.work)
        self.assertEqual(run.returncode, 127)
        self.assertIn(b'no interpreter', run.stderr)
        os.remove(os.path.join(self.tool, 'circles.py'))
        run = self.run_launcher([])
        self.assertEqual(run.returncode, 127)
        self.assertIn(b'no script', run.stderr)
        run = self.run_launcher([], language='')
        self.assertEqual(run.returncode, 127)
        self.assertIn('circles.* という名前のスクリプトがありません'.encode('utf-8'), run.stderr)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
