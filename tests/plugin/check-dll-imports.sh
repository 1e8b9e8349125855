#!/usr/bin/env bash
# A player drops the DLL into a plugins folder: it may need no DLL beyond Windows' own, and its
# export directory names it brisvane.dll.
set -euo pipefail
dll=$1
dump=$(i686-w64-mingw32-objdump -p "$dll")
grep -q $'^Name \t*[0-9a-f]* brisvane.dll' <<<"$dump" || { echo "export directory does not name brisvane.dll"; exit 1; }
imports=$(grep 'DLL Name:' <<<"$dump" | awk '{print toupper($3)}' | sort -u)
for name in $imports; do
  case "$name" in
    KERNEL32.DLL|USER32.DLL|GDI32.DLL|ADVAPI32.DLL|SHELL32.DLL|COMDLG32.DLL|COMCTL32.DLL|MSVCRT.DLL) ;;
    *) echo "imports $name, which Windows does not ship"; exit 1 ;;
  esac
done
decorated=$(sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$dump" | grep -c '@' || true)
[ "$decorated" = 0 ] || { echo "decorated export names"; exit 1; }
echo "brisvane.dll imports only: $(echo $imports)"
