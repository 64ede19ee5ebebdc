#!/usr/bin/env python3
"""Checks that m284.exe stands alone on a bare Windows and carries its resources.

It must be a GUI program for 64-bit Windows that imports only DLLs every
Windows ships (no compiler run-time DLL). Its resources are the icon, the
manifest and the version information, all tagged Japanese; the version
information holds the project's version and every field the program
describes itself with, and the manifest asks for the themed common controls,
the rights of the user who starts it and no awareness of pixel density.
Usage: check_pe.py OBJDUMP EXE VERSION LICENSE
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

# DLLs that ship with every Windows the program supports.
ALLOWED = {'kernel32.dll', 'user32.dll', 'gdi32.dll', 'shell32.dll', 'comctl32.dll', 'msvcrt.dll'}

LANG_JAPANESE = 0x0411
CODEPAGE_UNICODE = 1200
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
IDI_MAINICON = 100
DESCRIPTION = '線分の作図を行います'


class PeImage:
    """The sections and the resource tree of a PE32+ image."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('no PE signature')
        sections, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
        optional = pe + 24
        if struct.unpack_from('<H', data, optional)[0] != 0x20B:
            raise ValueError('not a PE32+ image')
        self.resource_rva, self.resource_size = struct.unpack_from('<II', data, optional + 112 + 2 * 8)
        self.sections = []
        for i in range(sections):
            s = optional + optional_size + 40 * i
            vsize, rva, raw_size, raw = struct.unpack_from('<IIII', data, s + 8)
            self.sections.append((rva, max(vsize, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f'RVA {rva:#x} in no section')

    def resources(self):
        """(type, name, language, code page, bytes) of every resource."""
        if self.resource_size == 0:
            return []
        base = self.offset(self.resource_rva)
        found = []

        def walk(directory, path):
            named, ids = struct.unpack_from('<HH', self.data, base + directory + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from('<II', self.data, base + directory + 16 + 8 * i)
                if ident & 0x80000000:
                    at = base + (ident & 0x7FFFFFFF)
                    n = struct.unpack_from('<H', self.data, at)[0]
                    ident = self.data[at + 2:at + 2 + 2 * n].decode('utf-16-le')
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + [ident])
                else:
                    rva, size, codepage = struct.unpack_from('<III', self.data, base + target)
                    at = self.offset(rva)
                    found.append((*path, ident, codepage, self.data[at:at + size]))

        walk(0, [])
        return found


def align4(n):
    return (n + 3) & ~3


def version_node(data, at):
    """One node of a version resource: (key, value, children), and its end."""
    length, value_length, value_type = struct.unpack_from('<HHH', data, at)
    end = at + length
    p = at + 6
    key_end = p
    while data[key_end:key_end + 2] != b'\0\0':
        key_end += 2
    key = data[p:key_end].decode('utf-16-le')
    p = align4(key_end + 2)
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[p:p + value_bytes]
    if value_type == 1:
        value = value.decode('utf-16-le').rstrip('\0')
    p = align4(p + value_bytes)
    children = []
    while p < end:
        child, p = version_node(data, p)
        children.append(child)
        p = align4(p)
    return (key, value, children), end


def check_version(data, version, copyright_line, failures):
    (key, fixed, children), _ = version_node(data, 0)
    if key != 'VS_VERSION_INFO':
        failures.append(f'version resource key {key!r}')
    major, minor, patch = (int(x) for x in version.split('.'))
    want_fixed = (0xFEEF04BD, 0x00010000, major << 16 | minor, patch << 16, major << 16 | minor, patch << 16,
                  0x3F, 0, 0x00040004, 1, 0, 0, 0)
    got_fixed = struct.unpack('<13I', fixed) if len(fixed) == 52 else None
    if got_fixed != want_fixed:
        failures.append(f'fixed version information {got_fixed} instead of {want_fixed}')

    blocks = {k: c for k, _, c in children}
    if set(blocks) != {'StringFileInfo', 'VarFileInfo'}:
        failures.append(f'version blocks {sorted(blocks)}')
    tables = {k: c for k, _, c in blocks.get('StringFileInfo', [])}
    if list(tables) != ['041104B0']:
        failures.append(f'string tables {list(tables)} instead of Japanese, Unicode only')
    strings = {k: v for k, v, _ in tables.get('041104B0', [])}
    text_version = f'{version}.0'
    want_strings = {
        'FileDescription': DESCRIPTION,
        'FileVersion': text_version,
        'InternalName': 'm284',
        'LegalCopyright': copyright_line,
        'OriginalFilename': 'm284.exe',
        'ProductName': 'm284',
        'ProductVersion': text_version,
    }
    for name in sorted(set(want_strings) | set(strings)):
        if strings.get(name) != want_strings.get(name):
            failures.append(f'version field {name}: {strings.get(name)!r} instead of {want_strings.get(name)!r}')
    translations = {k: v for k, v, _ in blocks.get('VarFileInfo', [])}
    want_translation = struct.pack('<HH', LANG_JAPANESE, CODEPAGE_UNICODE)
    if translations != {'Translation': want_translation}:
        failures.append(f'translations {translations} instead of Japanese, Unicode')


def check_manifest(data, version, failures):
    ns = {'v1': 'urn:schemas-microsoft-com:asm.v1', 'v3': 'urn:schemas-microsoft-com:asm.v3',
          'ws': 'http://schemas.microsoft.com/SMI/2005/WindowsSettings'}
    root = ET.fromstring(data)
    identity = root.find('v1:assemblyIdentity', ns)
    got = None if identity is None else (identity.get('name'), identity.get('version'),
                                         identity.get('processorArchitecture'))
    if got != ('m284', f'{version}.0', 'amd64'):
        failures.append(f'manifest identity {got}')
    if root.findtext('v1:description', namespaces=ns) != DESCRIPTION:
        failures.append('manifest description')
    controls = [(d.get('name'), d.get('version'))
                for d in root.findall('v1:dependency/v1:dependentAssembly/v1:assemblyIdentity', ns)]
    if controls != [('Microsoft.Windows.Common-Controls', '6.0.0.0')]:
        failures.append(f'manifest dependencies {controls} instead of the common controls 6')
    level = root.find('v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel', ns)
    if level is None or (level.get('level'), level.get('uiAccess')) != ('asInvoker', 'false'):
        failures.append('manifest execution level is not asInvoker without UI access')
    if root.findtext('v3:application/v3:windowsSettings/ws:dpiAware', namespaces=ns) != 'false':
        failures.append('manifest does not declare the program unaware of pixel density')


def main():
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    objdump, exe, version, license_file = sys.argv[1:]
    dump = subprocess.run([objdump, '-p', exe], check=True, capture_output=True, text=True).stdout
    failures = []

    imports = [name.lower() for name in re.findall(r'^\s*DLL Name:\s*(\S+)', dump, re.MULTILINE)]
    if not imports:
        failures.append('no import table found')
    for name in imports:
        if name not in ALLOWED:
            failures.append(f'imports {name}, which Windows does not ship or the program must not need')
    if not re.search(r'^Subsystem\s+00000002\s+\(Windows GUI\)', dump, re.MULTILINE):
        failures.append('not a Windows GUI program')

    with open(exe, 'rb') as f:
        image = PeImage(f.read())
    with open(license_file, encoding='utf-8') as f:
        copyright_line = next(line.strip() for line in f if line.startswith('Copyright '))

    resources = image.resources()
    kinds = sorted({(t, n) for t, n, *_ in resources if t != RT_ICON})
    if kinds != [(RT_GROUP_ICON, IDI_MAINICON), (RT_VERSION, 1), (RT_MANIFEST, 1)]:
        failures.append(f'resources {kinds} instead of the icon, the version information and the manifest')
    if not any(t == RT_ICON for t, *_ in resources):
        failures.append('no icon images')
    for t, n, lang, _, _ in resources:
        if lang != LANG_JAPANESE:
            failures.append(f'resource type {t} name {n} tagged language {lang:#06x}, not Japanese')
    for t, _, _, _, data in resources:
        if t == RT_VERSION:
            check_version(data, version, copyright_line, failures)
        elif t == RT_MANIFEST:
            check_manifest(data, version, failures)

    print('imports:', ', '.join(imports))
    print('resources:', ', '.join(f'{t}/{n}/{lang:#06x}' for t, n, lang, _, _ in resources))
    for f in failures:
        print('FAIL:', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
