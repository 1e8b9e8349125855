#!/usr/bin/env bash
# Players copy our programs and the plugin without any installer: each may import no DLL beyond
# Windows' own.
#   tests/support/check-system-imports.sh FILE...
set -euo pipefail
for file in "$@"; do
  imports=$(i686-w64-mingw32-objdump -p "$file" | grep 'DLL Name:' | awk '{print toupper($3)}' | sort -u)
  for name in $imports; do
    case "$name" in
      KERNEL32.DLL|USER32.DLL|GDI32.DLL|ADVAPI32.DLL|SHELL32.DLL|COMDLG32.DLL|COMCTL32.DLL|MSVCRT.DLL) ;;
      *) echo "$(basename "$file") imports $name, which Windows does not ship"; exit 1 ;;
    esac
  done
  echo "$(basename "$file") imports only: $(echo $imports)"
done
