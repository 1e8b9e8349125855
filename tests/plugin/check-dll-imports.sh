#!/usr/bin/env bash
# A player drops the DLL into a plugins folder: it may need no DLL beyond Windows' own, and its
# export directory names it brisvane.dll with undecorated names.
set -euo pipefail
dll=$1
dump=$(i686-w64-mingw32-objdump -p "$dll")
grep -q $'^Name \t*[0-9a-f]* brisvane.dll' <<<"$dump" || { echo "export directory does not name brisvane.dll"; exit 1; }
"$(dirname "$0")/../support/check-system-imports.sh" "$dll"
decorated=$(sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$dump" | grep -c '@' || true)
[ "$decorated" = 0 ] || { echo "decorated export names"; exit 1; }
