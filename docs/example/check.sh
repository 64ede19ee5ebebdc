#!/bin/sh
# Runs the worked example of docs/format.md again and compares the bytes:
# the example tool re-emits docs/example/JWC_TEMP.TXT (what the host wrote)
# and its output must equal docs/example/after-reemit.TXT.
#
#   docs/example/check.sh [BUILD_DIR]     (default: build/native)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/native}
tool="$build/examples/jww-reemit"
if [ ! -x "$tool" ]; then
    echo "check.sh: $tool not found; build the project first" >&2
    exit 2
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$tool" --polylines -o "$out" "$here/JWC_TEMP.TXT"
if cmp "$out" "$here/after-reemit.TXT"; then
    echo "worked example: the same bytes"
else
    echo "worked example: the output differs from after-reemit.TXT" >&2
    exit 1
fi
