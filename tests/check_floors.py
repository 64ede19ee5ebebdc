#!/usr/bin/env python3
"""Checks the library's floors: a file under src/ includes only headers of its
own floor, of a lower one, or the public headers; and nothing outside src/
but the project's tests, fuzz targets, benchmarks and tools reaches into it."""
import pathlib
import re
import sys

FLOORS = ["text", "platform", "exchange", "geometry", "host", "capi"]  # lowest first; capi the C interface
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    src = root / "src"
    faults = []
    present = sorted(p.name for p in src.iterdir() if p.is_dir())
    if present != sorted(FLOORS):
        faults.append(f"src/ holds the folders {present}, expected {sorted(FLOORS)}")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        rel = path.relative_to(src)
        if len(rel.parts) != 2:
            faults.append(f"src/{rel}: outside the floors")
            continue
        level = FLOORS.index(rel.parts[0])
        for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            head = name.split("/")[0]
            if "/" not in name:
                if not (root / "include" / "jwwgaibu" / name).exists():
                    faults.append(f"src/{rel}: includes {name}, neither a floor's nor public")
            elif head not in FLOORS:
                faults.append(f"src/{rel}: includes {name} of no floor")
            elif FLOORS.index(head) > level:
                faults.append(f"src/{rel}: includes {name}, a floor above {rel.parts[0]}")
    private = re.compile(r'#\s*include\s+"(?:%s)/' % "|".join(FLOORS))
    for folder in ("app", "preview", "kit", "cli", "examples", "include"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp") and private.search(path.read_text(encoding="utf-8")):
                faults.append(f"{path.relative_to(root)}: includes a private header of the library")
    for fault in faults:
        print(fault)
    print(f"floors: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
