#!/usr/bin/env bash
# Every benchmark of both builds, in one run: native Google Benchmarks, then the Windows ones
# under Wine in a prefix of their own.
#   tools/bench.sh NATIVE_BUILD WIN_BUILD
set -euo pipefail
native=$1 win=$2
root=$(cd "$(dirname "$0")/.." && pwd)
for b in "$native"/bench/native/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
"$root/tools/wine-session.sh" --prefix "$root/build/bench-prefix" bash -c "
  set -eo pipefail
  for b in '$win'/bench/win/bench_*.exe '$win'/bench-host/bench_*.exe; do
    [ -f \"\$b\" ] || continue
    echo \"== \$(basename \"\$b\")\"
    wine \"\$b\" | tr -d '\r'
  done
"
