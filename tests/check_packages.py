#!/usr/bin/env python3
"""Checks the packages that tools/package made.

- the program's zip: exactly m284.exe (the built one), readme.txt and
  LICENSE.txt, the texts in code page 932 with CR LF; the m284.exe unpacked
  from it runs the example exchange file under Wine and writes the same bytes
  as the built one;
- the library's zip: the files below plus the docs, the example tools and
  the header they share (cli/) as tracked, its CMake package of the project's version, no relative link of
  its Markdown that leads nowhere in it, and example tools built from the
  unpacked zip alone by the recipes of docs/writing-tools.md (CMake with the
  shipped toolchain file; a compiler line with pkg-config) that stand alone
  on Windows and write the expected bytes under Wine;
- the Debian package: no error from lintian (where it is installed); its
  contents unpacked into an empty root, and from there alone an example
  tool built with CMake and one with pkg-config, each run by the package's
  jww-run on the examples' fixture, checked by its jww-check, and writing
  the expected bytes; and a project made by its jww-new, built, tested
  (ctest: jww-run and jww-check) and zipped with readme.txt in code page
  932 with CR LF, natively and cross-built with the library's zip, its
  test under Wine;
- the source archive: exactly the files of HEAD, under m284-VERSION/;
- every executable without a link time and every zip entry without extra
  fields; with --same-as DIST2, each package byte for byte that of DIST2.

Usage: check_packages.py DIST WINDOWS_BUILD [--same-as DIST2]
"""
import io
import os
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

from check_pe import ALLOWED

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL_DATA = os.path.join(ROOT, 'tests', 'data', 'examples')
OBJDUMP = 'x86_64-w64-mingw32-objdump'

# What each package holds besides the docs: change these with the install layout.
PROGRAM_FILES = ['LICENSE.txt', 'm284.exe', 'readme.txt']
LIBRARY_FILES = [
    'LICENSE.txt',
    'bin/jww-ansi.exe',
    'bin/jww-check.exe',
    'bin/jww-new.exe',
    'bin/jww-preview.exe',
    'bin/jww-reemit.exe',
    'bin/jww-run.exe',
    'bin/jww-script-launcher.exe',
    'bin/jww-zip.exe',
    'bin/jwwgaibu.dll',
    'cmake/mingw-w64-x86_64.cmake',
    'include/jwwgaibu/JwwCheck.h',
    'include/jwwgaibu/JwwCommandBuffer.h',
    'include/jwwgaibu/JwwEntities.h',
    'include/jwwgaibu/JwwFileError.h',
    'include/jwwgaibu/JwwGaibu.h',
    'include/jwwgaibu/JwwGeometry.h',
    'include/jwwgaibu/JwwHostFile.h',
    'include/jwwgaibu/JwwMessages.h',
    'include/jwwgaibu/JwwTool.h',
    'include/jwwgaibu/MyFunc.h',
    'include/jwwgaibu/jwwgaibu_c.h',
    'lib/cmake/jwwgaibu/jwwgaibuConfig.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuConfigVersion.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuTargets-release.cmake',
    'lib/cmake/jwwgaibu/jwwgaibuTargets.cmake',
    'lib/jwwgaibu.def',
    'lib/libjwwgaibu.a',
    'lib/libjwwgaibu.dll.a',
    'lib/pkgconfig/jwwgaibu-c.pc',
    'lib/pkgconfig/jwwgaibu.pc',
    'share/jwwgaibu/python/jwwgaibu-{version}-py3-none-any.whl',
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


def shipped_sources():
    """The tracked files the library's zip carries as they are."""
    names = git('ls-files', 'docs', 'examples', 'cli', ':!:examples/CMakeLists.txt', ':!:cli/CMakeLists.txt').split()
    return names + ['cmake/mingw-w64-x86_64.cmake']


def link_time(data):
    """The time stamp of a PE image's file header."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    return struct.unpack_from('<I', data, pe + 8)[0]


def check_zip_entries(c, z, path):
    for entry in z.infolist():
        c.expect(entry.extra == b'', f'{os.path.basename(path)}: {entry.filename} carries extra fields')
        if entry.filename.endswith('.exe'):
            c.expect(link_time(z.read(entry)) == 0, f'{os.path.basename(path)}: {entry.filename} carries a link time')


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
        check_zip_entries(c, z, path)
        unpacked = os.path.join(work, 'unpacked')
        built = os.path.join(work, 'built')
        os.makedirs(built)
        z.extractall(unpacked)
    shutil.copy(built_exe, built)
    packaged, own = run_example(c, [unpacked, built])
    c.expect(packaged == own, 'the unpacked m284.exe wrote other files than the built one')


def heading_anchors(text):
    """The anchors a Markdown renderer gives the headings of text."""
    anchors = set()
    for line in re.sub(r'^```.*?^```', '', text, flags=re.MULTILINE | re.DOTALL).splitlines():
        m = re.match(r'#+\s+(.*?)\s*$', line)
        if m:
            anchors.add(re.sub(r'[^\w\- ]', '', m.group(1).lower()).replace(' ', '-'))
    return anchors


def strip_code(text):
    """text without its fenced blocks and inline code, where nothing is a link."""
    text = re.sub(r'^```.*?^```', '', text, flags=re.MULTILINE | re.DOTALL)
    return re.sub(r'`[^`\n]*`', '', text)


def check_links(c, z):
    """Every relative link of the zip's Markdown names a file or folder it
    holds, and a heading there when it names one."""
    names = set(z.namelist())
    folders = {n.rsplit('/', 1)[0] + '/' for n in names if '/' in n}
    for name in sorted(n for n in names if n.endswith('.md')):
        text = z.read(name).decode('utf-8')
        for target in re.findall(r'\]\(([^)\s]+)\)', strip_code(text)):
            if re.match(r'[a-z][a-z0-9+.-]*:', target):
                continue
            path, _, anchor = target.partition('#')
            resolved = os.path.normpath(os.path.join(os.path.dirname(name), path)).replace(os.sep, '/') if path else name
            if path.endswith('/'):
                ok = resolved + '/' in folders
            else:
                ok = resolved in names
            if not c.expect(ok, f'library package: {name} links to {target}, which it does not hold'):
                continue
            if anchor and resolved.endswith('.md'):
                c.expect(anchor in heading_anchors(z.read(resolved).decode('utf-8')),
                         f'library package: {name} links to {target}, a heading {resolved} does not have')


def recipe(guide, marker):
    """The code block of the guide that follows <!-- marker -->."""
    m = re.search(rf'<!-- {re.escape(marker)} -->\s*```\w*\n(.*?)^```', guide, re.MULTILINE | re.DOTALL)
    return m.group(1) if m else None


def run_tool(c, exe, args, expected):
    """Runs a Windows tool as the host does on the examples' fixture and
    compares the exchange file it leaves with expected."""
    folder = tempfile.mkdtemp(prefix='tool.', dir=os.path.dirname(exe))
    tool = os.path.join(folder, os.path.basename(exe))
    shutil.copy(exe, tool)
    shutil.copy(os.path.join(TOOL_DATA, 'JWC_TEMP.TXT'), os.path.join(folder, 'JWC_TEMP.TXT'))
    run = subprocess.run([os.path.join(ROOT, 'tools', 'wine-run'), tool, *args], cwd=ROOT,
                         capture_output=True, text=True, timeout=300)
    if not c.expect(run.returncode == 0, f'{exe} under Wine ended with {run.returncode}: {run.stderr.strip()}'):
        return
    with open(os.path.join(folder, 'JWC_TEMP.TXT'), 'rb') as f, open(os.path.join(TOOL_DATA, expected), 'rb') as g:
        c.expect(f.read() == g.read(), f'{exe}: the exchange file differs from {expected}')


def check_imports(c, exe):
    dump = subprocess.run([OBJDUMP, '-p', exe], capture_output=True, text=True).stdout
    dlls = {d.lower() for d in re.findall(r'DLL Name: (\S+)', dump)}
    c.expect(dlls and dlls <= ALLOWED, f'{exe} imports {sorted(dlls - ALLOWED)}, which a bare Windows lacks')


def check_recipes(c, prefix, work):
    """Builds example tools from the unpacked zip alone, as the guide in it
    says, and runs them under Wine."""
    with open(os.path.join(prefix, 'docs', 'writing-tools.md'), encoding='utf-8') as f:
        guide = f.read()
    blocks = {m: recipe(guide, m) for m in ['cross-cmake-lists', 'cross-cmake', 'cross-pkg-config']}
    for marker, block in blocks.items():
        c.expect(block is not None, f'docs/writing-tools.md: no code block after <!-- {marker} -->')
    if None in blocks.values():
        return
    env = dict(os.environ, JWWGAIBU=prefix)
    env.pop('PKG_CONFIG_PATH', None)
    tools = [('cross-cmake', 'circles.cpp', os.path.join('build', 'mytool.exe'), [], 'circles.txt'),
             ('cross-pkg-config', 'polyline.cpp', 'mytool.exe', ['/C'], 'polyline-closed.txt')]
    for marker, source, exe, args, expected in tools:
        folder = os.path.join(work, marker)
        os.makedirs(folder)
        shutil.copy(os.path.join(prefix, 'examples', source), os.path.join(folder, 'mytool.cpp'))
        with open(os.path.join(folder, 'CMakeLists.txt'), 'w', encoding='utf-8') as f:
            f.write(blocks['cross-cmake-lists'])
        # The guide's own line that says where the zip went is the test's.
        script = ''.join(l + '\n' for l in blocks[marker].splitlines() if not l.startswith('JWWGAIBU='))
        run = subprocess.run(['bash', '-euo', 'pipefail', '-c', script], cwd=folder, env=env,
                             capture_output=True, text=True, timeout=600)
        if not c.expect(run.returncode == 0, f'the recipe <!-- {marker} --> failed:\n{script}{run.stdout}{run.stderr}'):
            continue
        exe = os.path.join(folder, exe)
        if c.expect(os.path.exists(exe), f'the recipe <!-- {marker} --> made no {exe}'):
            check_imports(c, exe)
            run_tool(c, exe, args, expected)


def check_library(c, dist, build, version, work):
    path = os.path.join(dist, f'jwwgaibu-{version}-mingw-w64.zip')
    if not c.expect(os.path.exists(path), f'{path} missing'):
        return
    tracked = shipped_sources()
    files = [n.format(version=version) for n in LIBRARY_FILES]
    want = sorted(files + [n for n in tracked if n not in files])
    prefix = os.path.join(work, 'jwwgaibu')
    with zipfile.ZipFile(path) as z:
        names = sorted(z.namelist())
        c.expect(names == want, f'library package holds {names}, not {want}')
        for name in tracked:
            if name in names:
                with open(os.path.join(ROOT, name), 'rb') as f:
                    c.expect(z.read(name) == f.read(), f'library package: {name} is not the tracked one')
        check_zip_entries(c, z, path)
        check_links(c, z)
        z.extractall(prefix)
    config = os.path.join(prefix, 'lib', 'cmake', 'jwwgaibu')
    version_file = os.path.join(config, 'jwwgaibuConfigVersion.cmake')
    if os.path.exists(version_file):
        with open(version_file, encoding='utf-8') as f:
            c.expect(f'set(PACKAGE_VERSION "{version}")' in f.read(), f'CMake package not of version {version}')
    for exe in (n for n in names if n.endswith('.exe') or n.endswith('.dll')):
        check_imports(c, os.path.join(prefix, exe))
    check_recipes(c, prefix, work)


DEB_CMAKE_LISTS = """cmake_minimum_required(VERSION 3.20)
project(mytool CXX)
find_package(jwwgaibu REQUIRED)
add_executable(mytool mytool.cpp)
target_link_libraries(mytool PRIVATE jwwgaibu::jwwgaibu)
"""


def check_starter(c, usr, windows_prefix, work):
    """A project made by the package's jww-new, from the package alone, by
    the recipes of its guide: configured, built, tested and zipped natively
    and, with the library's zip, for Windows (its test the native jww-run
    starting the .exe under Wine)."""
    with open(os.path.join(usr, 'share', 'doc', 'jwwgaibu', 'writing-tools.md'), encoding='utf-8') as f:
        guide = f.read()
    blocks = {m: recipe(guide, m) for m in ['starter-native', 'starter-cross']}
    for marker, block in blocks.items():
        c.expect(block is not None, f'writing-tools.md: no code block after <!-- {marker} -->')
    if None in blocks.values():
        return
    folder = os.path.join(work, 'starter')
    os.makedirs(folder)
    # The package's programs first on PATH, its CMake package found by the
    # prefix CMake reads from the environment; JWWGAIBU is the library zip.
    env = dict(os.environ, PATH=os.path.join(usr, 'bin') + os.pathsep + os.environ['PATH'],
               CMAKE_PREFIX_PATH=usr, JWWGAIBU=windows_prefix)
    project = os.path.join(folder, 'mytool')
    # The native recipe as a Japanese author runs it, the kit speaking Japanese;
    # the cross one in English.
    steps = [('starter-native', folder, 'build', 'mytool', 'ja_JP.UTF-8'),
             ('starter-cross', project, 'build-win', 'mytool.exe', 'C.UTF-8')]
    for marker, cwd, build, exe, locale in steps:
        script = ''.join(l + '\n' for l in blocks[marker].splitlines() if not l.startswith('JWWGAIBU='))
        run = subprocess.run(['bash', '-euo', 'pipefail', '-c', script], cwd=cwd, env=dict(env, LC_ALL=locale),
                             capture_output=True, text=True, timeout=900)
        if not c.expect(run.returncode == 0, f'the recipe <!-- {marker} --> failed:\n{script}{run.stdout}{run.stderr}'):
            return
        path = os.path.join(project, build, 'mytool-0.1.0.zip')
        if not c.expect(os.path.exists(path), f'{marker}: no {path}'):
            continue
        with open(os.path.join(project, 'readme.txt'), encoding='utf-8') as f:
            readme = f.read().replace('\n', '\r\n')
        with zipfile.ZipFile(path) as z:
            names = sorted(z.namelist())
            if not c.expect(names == ['LICENSE.txt', exe, 'readme.txt'], f'{marker}: the zip holds {names}'):
                continue
            with open(os.path.join(project, build, exe), 'rb') as f:
                c.expect(z.read(exe) == f.read(), f'{marker}: {exe} in the zip is not the built one')
            data = z.read('readme.txt')
            c.expect(data.count(b'\n') == data.count(b'\r\n'), f'{marker}: readme.txt not CR LF')
            c.expect(data.decode('cp932', errors='replace') == readme,
                     f'{marker}: readme.txt is not the project\'s in code page 932')
            check_zip_entries(c, z, path)
        if exe.endswith('.exe'):
            check_imports(c, os.path.join(project, build, exe))


def check_deb(c, dist, version, work):
    path = os.path.join(dist, f'jwwgaibu_{version}_amd64.deb')
    if not c.expect(os.path.exists(path), f'{path} missing'):
        return
    if shutil.which('lintian'):
        run = subprocess.run(['lintian', '--tag-display-limit', '0', path], capture_output=True, text=True)
        errors = [l for l in run.stdout.splitlines() if l.startswith('E:')]
        c.expect(not errors, 'lintian: ' + '\n'.join(errors))
    root = os.path.join(work, 'deb-root')
    subprocess.run(['dpkg-deb', '-x', path, root], check=True)
    usr = os.path.join(root, 'usr')
    for name in ['jww-run', 'jww-check', 'jww-preview', 'jww-reemit', 'jww-new', 'jww-zip', 'jww-ansi']:
        c.expect(os.access(os.path.join(usr, 'bin', name), os.X_OK), f'{path}: no bin/{name}')
        c.expect(os.path.exists(os.path.join(usr, 'share', 'man', 'man1', name + '.1.gz')), f'{path}: no man page of {name}')
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(usr, 'lib', 'pkgconfig'))
    builds = [('deb-cmake', 'circles.cpp', [], 'circles.txt',
               f'cmake -S . -B build -DCMAKE_PREFIX_PATH={usr} >/dev/null && cmake --build build >/dev/null',
               os.path.join('build', 'mytool')),
              ('deb-pkg-config', 'polyline.cpp', ['/C'], 'polyline-closed.txt',
               'c++ -std=c++20 -o mytool mytool.cpp $(pkg-config --cflags --libs jwwgaibu)', 'mytool')]
    for name, source, args, expected, script, exe in builds:
        folder = os.path.join(work, name)
        os.makedirs(folder)
        shutil.copy(os.path.join(usr, 'share', 'doc', 'jwwgaibu', 'examples', source), os.path.join(folder, 'mytool.cpp'))
        with open(os.path.join(folder, 'CMakeLists.txt'), 'w', encoding='utf-8') as f:
            f.write(DEB_CMAKE_LISTS)
        run = subprocess.run(['bash', '-euo', 'pipefail', '-c', script], cwd=folder, env=env,
                             capture_output=True, text=True, timeout=600)
        if not c.expect(run.returncode == 0, f'{name}: the build failed:\n{script}\n{run.stdout}{run.stderr}'):
            continue
        keep = os.path.join(folder, 'run')
        run = subprocess.run([os.path.join(usr, 'bin', 'jww-run'), '--file', os.path.join(TOOL_DATA, 'JWC_TEMP.TXT'),
                              '--keep', keep, os.path.join(folder, exe), *args],
                             capture_output=True, text=True, timeout=300)
        if not c.expect(run.returncode == 0, f'{name}: jww-run ended with {run.returncode}:\n{run.stdout}{run.stderr}'):
            continue
        left = [os.path.join(d, 'JWC_TEMP.TXT') for d, _, files in os.walk(keep) if 'JWC_TEMP.TXT' in files]
        if not c.expect(len(left) == 1, f'{name}: jww-run kept {left}'):
            continue
        check = subprocess.run([os.path.join(usr, 'bin', 'jww-check'), left[0]], capture_output=True, text=True)
        c.expect(check.returncode == 0, f'{name}: jww-check: {check.stdout}{check.stderr}')
        with open(left[0], 'rb') as f, open(os.path.join(TOOL_DATA, expected), 'rb') as g:
            c.expect(f.read() == g.read(), f'{name}: the exchange file differs from {expected}')
    check_deb_other_languages(c, usr, version, work)
    # The library's zip, unpacked by check_library, for the cross build.
    windows_prefix = os.path.join(work, 'jwwgaibu')
    if c.expect(os.path.isdir(windows_prefix), 'no unpacked library zip to cross-build the starter with'):
        check_starter(c, usr, windows_prefix, work)


def run_kept(c, name, usr, tool, args, expected):
    """Runs tool by the package's jww-run on the example file, checks what it
    wrote with the package's jww-check and compares it with expected."""
    keep = os.path.join(os.path.dirname(tool[-1]), 'run')
    run = subprocess.run([os.path.join(usr, 'bin', 'jww-run'), '--file', os.path.join(TOOL_DATA, 'JWC_TEMP.TXT'),
                          '--keep', keep, *tool, *args], capture_output=True, text=True, timeout=300)
    if not c.expect(run.returncode == 0, f'{name}: jww-run ended with {run.returncode}:\n{run.stdout}{run.stderr}'):
        return
    written = os.path.join(keep, 'tool', 'JWC_TEMP.TXT')
    check = subprocess.run([os.path.join(usr, 'bin', 'jww-check'), written], capture_output=True, text=True)
    c.expect(check.returncode == 0, f'{name}: jww-check: {check.stdout}{check.stderr}')
    with open(written, 'rb') as f, open(os.path.join(TOOL_DATA, expected), 'rb') as g:
        c.expect(f.read() == g.read(), f'{name}: the exchange file differs from {expected}')


def check_deb_other_languages(c, usr, version, work):
    """The C example built against the package's shared library with
    pkg-config, and the Python example over the module pip installs from the
    package's wheel into a fresh environment: the C++ example's bytes."""
    doc = os.path.join(usr, 'share', 'doc', 'jwwgaibu', 'examples')
    lib = os.path.join(usr, 'lib')
    folder = os.path.join(work, 'deb-c')
    os.makedirs(folder)
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(lib, 'pkgconfig'))
    script = f'cc -o circles {doc}/circles.c $(pkg-config --cflags --libs jwwgaibu-c) -Wl,-rpath,{lib}'
    run = subprocess.run(['bash', '-euo', 'pipefail', '-c', script], cwd=folder, env=env, capture_output=True,
                         text=True, timeout=300)
    if c.expect(run.returncode == 0, f'deb-c: the build failed:\n{script}\n{run.stdout}{run.stderr}'):
        run_kept(c, 'deb-c', usr, [os.path.join(folder, 'circles')], [], 'circles.txt')
    python = '/usr/bin/python3'
    if not os.path.exists(python):
        return
    folder = os.path.join(work, 'deb-python')
    venv = os.path.join(folder, 'venv')
    wheel = os.path.join(usr, 'share', 'jwwgaibu', 'python', f'jwwgaibu-{version}-py3-none-any.whl')
    made = subprocess.run([python, '-m', 'venv', venv], capture_output=True, text=True)
    if not c.expect(made.returncode == 0, f'deb-python: no virtual environment: {made.stderr}'):
        return
    pip = subprocess.run([os.path.join(venv, 'bin', 'python'), '-m', 'pip', 'install', '--quiet', '--no-index',
                          '--no-build-isolation', wheel], capture_output=True, text=True)
    if not c.expect(pip.returncode == 0, f'deb-python: pip install failed: {pip.stdout}{pip.stderr}'):
        return
    shutil.copy(os.path.join(doc, 'circles.py'), folder)
    os.environ['JWWGAIBU_LIBRARY'] = os.path.join(lib, f'libjwwgaibu.so.{version.split(".")[0]}')
    try:
        run_kept(c, 'deb-python', usr, ['--interpreter', os.path.join(venv, 'bin', 'python'),
                                        os.path.join(folder, 'circles.py')], ['25'], 'circles-radius.txt')
    finally:
        del os.environ['JWWGAIBU_LIBRARY']


def check_same(c, dist, again, version):
    """The packages of two runs, byte for byte."""
    for name in [f'm284-{version}-win64.zip', f'jwwgaibu-{version}-mingw-w64.zip', f'jwwgaibu_{version}_amd64.deb',
                 f'm284-{version}-src.tar.gz']:
        a, b = os.path.join(dist, name), os.path.join(again, name)
        if c.expect(os.path.exists(a) and os.path.exists(b), f'{name}: not made by both runs'):
            with open(a, 'rb') as f, open(b, 'rb') as g:
                c.expect(f.read() == g.read(), f'{name}: the two runs made different bytes')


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
    args = sys.argv[1:]
    again = None
    if len(args) == 4 and args[2] == '--same-as':
        again = os.path.abspath(args.pop())
        args.pop()
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    dist, build = (os.path.abspath(p) for p in args)
    version = project_version()
    c = Checks()
    with tempfile.TemporaryDirectory(prefix='m284-packages.') as work:
        check_sources(c, dist, version)
        check_library(c, dist, build, version, work)
        check_deb(c, dist, version, work)
        check_program(c, dist, build, version, work)
        if again:
            check_same(c, dist, again, version)
    for f in c.failures:
        print('FAIL:', f)
    if not c.failures:
        print(f'packages of {version}: file lists, links, texts, the recipes\' tools, the program\'s run'
              + (' and the bytes of a second run' if again else '') + ' checked')
    return 1 if c.failures else 0


if __name__ == '__main__':
    sys.exit(main())
