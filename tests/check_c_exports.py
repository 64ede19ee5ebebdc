#!/usr/bin/env python3
"""Checks that the C interface's library exports exactly the functions of
jwwgaibu_c.h, and the .def file names exactly those too.

  check_c_exports.py HEADER DEF so LIBRARY            the shared library:
      its dynamic symbols and its soname (libjwwgaibu.so.MAJOR)
  check_c_exports.py HEADER DEF dll DLL OBJDUMP LLVM_DLLTOOL LLVM_NM
      the DLL: its export table, its imports (only DLLs Windows ships), and
      an import library of the kind Visual C++'s lib /def makes from the .def
      (made here by LLVM's dlltool, as the llvm-lib of Debian 12 has no /def),
      whose names must be the DLL's exports
"""
import os
import re
import subprocess
import sys
import tempfile

# DLLs that ship with every Windows the library supports.
ALLOWED = {'kernel32.dll', 'msvcrt.dll', 'shell32.dll', 'user32.dll', 'advapi32.dll'}


def header_names(path):
    with open(path, encoding='utf-8') as f:
        return set(re.findall(r'JWW_API\s+[^;(]*?\b(jww_\w+)\s*\(', f.read()))


def def_names(path):
    names, exports = set(), False
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split(';')[0].strip()
            if line == 'EXPORTS':
                exports = True
            elif exports and line:
                names.add(line.split()[0])
    return names


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def compare(faults, what, got, want):
    if got != want:
        faults.append(f'{what}: missing {sorted(want - got)}, beyond {sorted(got - want)}')


def check_so(faults, library, want, major):
    symbols = set()
    for line in run('nm', '-D', '--defined-only', library).splitlines():
        parts = line.split()
        if len(parts) >= 3:
            symbols.add(parts[2].split('@')[0])
    compare(faults, f'{library} exports', symbols, want)
    soname = re.search(r'SONAME\s+(\S+)', run('objdump', '-p', library))
    if not soname or soname.group(1) != f'libjwwgaibu.so.{major}':
        faults.append(f'{library}: soname {soname.group(1) if soname else None}, expected libjwwgaibu.so.{major}')


def check_dll(faults, dll, objdump, dlltool, llvm_nm, definition, want):
    dump = run(objdump, '-p', dll)
    imports = {m.lower() for m in re.findall(r'DLL Name:\s*(\S+)', dump)}
    if not imports <= ALLOWED:
        faults.append(f'{dll} imports {sorted(imports - ALLOWED)}, which Windows does not ship')
    table = dump.split('[Ordinal/Name Pointer] Table', 1)
    exports = set(re.findall(r'^\s*\[\s*\d+\]\s+(\S+)', table[1], re.M)) if len(table) == 2 else set()
    compare(faults, f'{dll} exports', exports, want)
    with tempfile.TemporaryDirectory() as work:
        lib = os.path.join(work, 'jwwgaibu.lib')
        run(dlltool, '-m', 'i386:x86-64', '-d', definition, '-l', lib)
        names = set()
        for line in run(llvm_nm, '--defined-only', lib).splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[-1].startswith('__imp_'):
                names.add(parts[-1][len('__imp_'):])
        compare(faults, 'the import library made from the .def', names, exports)


def main():
    if len(sys.argv) < 5 or sys.argv[3] not in ('so', 'dll'):
        print(__doc__, file=sys.stderr)
        return 2
    header, definition, kind, library = sys.argv[1:5]
    want = header_names(header)
    faults = []
    if not want:
        faults.append(f'{header}: no JWW_API function found')
    compare(faults, definition, def_names(definition), want)
    if kind == 'so':
        check_so(faults, library, want, sys.argv[5] if len(sys.argv) > 5 else '2')
    else:
        check_dll(faults, library, *sys.argv[5:8], definition, want)
    for fault in faults:
        print(fault)
    print(f'{len(want)} functions; {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
