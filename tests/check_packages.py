#!/usr/bin/env python3
"""Checks the packages that tools/package made.

- the program's zip: exactly m284.exe (the built one), readme.txt and
  LICENSE.txt, the texts in code page 932 with CR LF; the m284.exe unpacked
  from it runs the example exchange file under Wine and writes the same bytes
  as the built one;
- the library's zip: the files below plus the docs as tracked, its CMake
  package of the project's version, and a consumer built against it with the
  cross compiler that runs under Wine;
- the source archive: exactly the files of HEAD, under m284-VERSION/.

Usage: check_packages.py DIST WINDOWS_BUILD
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What each package holds besides the docs: change these with the install layout.
PROGRAM_FILES = ['LICENSE.txt', 'm284.exe', 'readme.txt']
LIBRARY_FILES = [
    'LICENSE.txt',
    'bin/jww-check.exe',
    'bin/jww-preview.exe',
    'bin/jww-run.exe',
    'include/jwwgaibu/JwwCheck.h',
    'include/jwwgaibu/JwwGaibu.h',
    'include/jwwgaibu/JwwHostFile.h',
    'include/jwwgaibu/JwwTool.h',
    'include/jwwgaibu/MyFunc.h',
    'lib/cmake/jwwgaibu/jwwgaibuConfig.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuConfigVersion.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuTargets-release.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuTargets.cmake',
    'lib/libjwwgaibu.a',
    'lib/pkgconfig/jwwgaibu.pc',
]
# The sections a reader of the guide looks for.
GUIDE_SECTIONS = ['概要', '動作環境', 'インストール', '使い方', '設定ファイル m284.dat', '履歴', 'ライセンス']
SCREEN = '-screen 0 1024x768x24'


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)
        return ok


def project_version():
    with open(os.path.join(ROOT, 'CMakeLists.txt'), encoding='utf-8') as f:
        return re.search(r'project\(m284 VERSION (\d+\.\d+\.\d+)', f.read()).group(1)


def git(*args):
    return subprocess.run(['git', '-C', ROOT, *args], check=True, capture_output=True, text=True).stdout


def windows_text(path):
    """The repository's UTF-8 text as the packages carry it."""
    with open(path, encoding='utf-8') as f:
        return f.read().replace('\n', '\r\n')


def check_texts(c, z, version):
    for name, source in [('readme.txt', 'docs/readme.ja.txt'), ('LICENSE.txt', 'LICENSE')]:
        data = z.read(name)
        c.expect(data.count(b'\n') == data.count(b'\r\n') and data.endswith(b'\r\n'),
                 f'{name}: not CR LF after every line')
        try:
            text = data.decode('cp932')
        except UnicodeDecodeError as e:
            c.expect(False, f'{name}: not code page 932 ({e})')
            continue
        c.expect(text == windows_text(os.path.join(ROOT, source)), f'{name}: not the text of {source}')
    guide = z.read('readme.txt').decode('cp932', errors='replace')
    c.expect(f'バージョン {version}' in guide.splitlines()[0], f'readme.txt: the title does not name version {version}')
    for section in GUIDE_SECTIONS:
        c.expect(f'■ {section}' in guide, f'readme.txt: no section {section}')


def run_example(c, folders):
    """Runs m284.exe /R1 in each folder on the example exchange file, all
    under one virtual display; the Wine server must be this run's own."""
    example = os.path.join(ROOT, 'examples', 'data', 'JWC_TEMP.TXT')
    for folder in folders:
        shutil.copy(example, os.path.join(folder, 'JWC_TEMP.TXT'))
    subprocess.run(['wineserver', '-w'], check=False)
    script = ' && '.join(f'"$0" "{os.path.join(f, "m284.exe")}" /R1' for f in folders)
    run = subprocess.run(['xvfb-run', '-a', '-s', SCREEN, 'bash', '-c', script,
                          os.path.join(ROOT, 'tools', 'wine-run')], capture_output=True, text=True, timeout=300)
    c.expect(run.returncode == 0, f'm284.exe under Wine ended with {run.returncode}: {run.stderr.strip()}')
    with open(example, 'rb') as f:
        host = f.read()
    results = []
    for folder in folders:
        files = []
        for name in ['JWC_TEMP.TXT', 'm284.dat']:
            path = os.path.join(folder, name)
            files.append(open(path, 'rb').read() if os.path.exists(path) else None)
        results.append(files)
        c.expect(files[0] != host, f'{folder}: the exchange file is as the host wrote it; the run did nothing')
    return results


def check_program(c, dist, build, version, work):
    path = os.path.join(dist, f'm284-{version}-win64.zip')
    if not c.expect(os.path.exists(path), f'{path} missing'):
        return
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        if not c.expect(names == PROGRAM_FILES, f'program package holds {names}, not {PROGRAM_FILES}'):
            return
        built_exe = os.path.join(build, 'app', 'm284.exe')
        with open(built_exe, 'rb') as f:
            c.expect(z.read('m284.exe') == f.read(), 'program package: m284.exe is not the built one')
        check_texts(c, z, version)
        unpacked = os.path.join(work, 'unpacked')
        built = os.path.join(work, 'built')
        os.makedirs(built)
        z.extractall(unpacked)
    shutil.copy(built_exe, built)
    packaged, own = run_example(c, [unpacked, built])
    c.expect(packaged == own, 'the unpacked m284.exe wrote other files than the built one')


def check_library(c, dist, build, version, work):
    path = os.path.join(dist, f'jwwgaibu-{version}-mingw-w64.zip')
    if not c.expect(os.path.exists(path), f'{path} missing'):
        return
    docs = git('ls-files', 'docs').split()
    want = sorted(LIBRARY_FILES + docs)
    prefix = os.path.join(work, 'jwwgaibu')
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        c.expect(names == want, f'library package holds {names}, not {want}')
        for name in docs:
            if name in names:
                with open(os.path.join(ROOT, name), 'rb') as f:
                    c.expect(z.read(name) == f.read(), f'library package: {name} is not the tracked one')
        z.extractall(prefix)
    config = os.path.join(prefix, 'lib', 'cmake', 'jwwgaibu')
    version_file = os.path.join(config, 'jwwgaibuConfigVersion.cmake')
    if os.path.exists(version_file):
        with open(version_file, encoding='utf-8') as f:
            c.expect(f'set(PACKAGE_VERSION "{version}")' in f.read(), f'CMake package not of version {version}')

    # A tool author's build against the unpacked package, run under Wine.
    consumer = os.path.join(work, 'consumer')
    toolchain = os.path.join(ROOT, 'cmake', 'mingw-w64-x86_64.cmake')
    steps = [
        ['cmake', '-S', os.path.join(ROOT, 'tests', 'consumer'), '-B', consumer, '-G', 'Ninja',
         f'-DCMAKE_TOOLCHAIN_FILE={toolchain}', f'-Djwwgaibu_DIR={config}'],
        ['cmake', '--build', consumer],
        [os.path.join(ROOT, 'tools', 'wine-run'), os.path.join(consumer, 'consumer.exe')],
    ]
    for step in steps:
        run = subprocess.run(step, capture_output=True, text=True, timeout=300)
        if not c.expect(run.returncode == 0, f'consumer of the library package: {" ".join(step)} failed:\n'
                        f'{run.stdout}{run.stderr}'):
            return


def check_sources(c, dist, version):
    path = os.path.join(dist, f'm284-{version}-src.tar.gz')
    if not c.expect(os.path.exists(path), f'{path} missing'):
        return
    with tarfile.open(path) as t:
        names = sorted(m.name for m in t.getmembers() if not m.isdir())
        changelog = t.extractfile(f'm284-{version}/CHANGELOG.md') if f'm284-{version}/CHANGELOG.md' in names else None
        entries = io.TextIOWrapper(changelog, encoding='utf-8').read() if changelog else ''
    want = sorted(f'm284-{version}/{name}' for name in git('ls-tree', '-r', '--name-only', 'HEAD').splitlines())
    c.expect(names == want, f'source archive: {len(names)} files, HEAD has {len(want)}; differing: '
             f'{sorted(set(names) ^ set(want))[:10]}')
    c.expect(re.search(rf'^## {re.escape(version)}\b', entries, re.MULTILINE) is not None,
             f'source archive: CHANGELOG.md has no entry for {version}')


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    dist, build = (os.path.abspath(p) for p in sys.argv[1:])
    version = project_version()
    c = Checks()
    with tempfile.TemporaryDirectory(prefix='m284-packages.') as work:
        check_sources(c, dist, version)
        check_library(c, dist, build, version, work)
        check_program(c, dist, build, version, work)
    for f in c.failures:
        print('FAIL:', f)
    if not c.failures:
        print(f'packages of {version}: file lists, texts, the library\'s consumer and the program\'s run checked')
    return 1 if c.failures else 0


if __name__ == '__main__':
    sys.exit(main())
