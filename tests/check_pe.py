#!/usr/bin/env python3
"""Checks that m284.exe stands alone on a bare Windows.

It must be a GUI program for 64-bit Windows that imports only DLLs every
Windows ships (no compiler run-time DLL), with a resource section. The
version resource and the manifest are read back through the Windows API by
test_e2e under Wine. Usage: check_pe.py OBJDUMP EXE
"""
import re
import subprocess
import sys

# DLLs that ship with every Windows the program supports.
ALLOWED = {'kernel32.dll', 'user32.dll', 'gdi32.dll', 'shell32.dll', 'comctl32.dll', 'msvcrt.dll'}


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, exe = sys.argv[1], sys.argv[2]
    dump = subprocess.run([objdump, '-p', exe], check=True, capture_output=True, text=True).stdout
    failures = []

    imports = [name.lower() for name in re.findall(r'^\s*DLL Name:\s*(\S+)', dump, re.MULTILINE)]
    if not imports:
        failures.append('no import table found')
    for name in imports:
        if name not in ALLOWED:
            failures.append(f'imports {name}, which Windows does not ship or the program must not need')

    if not re.search(r'^Magic\s+020b\s+\(PE32\+\)', dump, re.MULTILINE):
        failures.append('not a 64-bit PE32+ image')
    if not re.search(r'^Subsystem\s+00000002\s+\(Windows GUI\)', dump, re.MULTILINE):
        failures.append('not a Windows GUI program')
    if not re.search(r'^Entry 2 [0-9a-f]+ [0-9a-f]*[1-9a-f][0-9a-f]* Resource Directory', dump, re.MULTILINE):
        failures.append('no resource directory')

    print('imports:', ', '.join(imports))
    for f in failures:
        print('FAIL:', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
