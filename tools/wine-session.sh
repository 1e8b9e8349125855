#!/usr/bin/env bash
# Runs one command inside a throwaway Wine session: a prefix inside the build tree (never the
# user's own), a persistent wineserver so each Windows executable starts in milliseconds, and
# an Xvfb display for the windows the tests open. Everything is stopped again afterwards.
#   tools/wine-session.sh [--prefix DIR] command args...
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix="$root/build/wineprefix"
if [ "${1:-}" = "--prefix" ]; then prefix=$(realpath -m "$2"); shift 2; fi

export WINEPREFIX="$prefix"
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT

if [ -z "${BRISVANE_USE_DISPLAY:-}" ]; then
  displayfile=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$displayfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
fi

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
wineserver -p
# The prefix's own services start with the first Windows program and outlive it; started here,
# they hold no descriptor of the command's, so a test runner waiting for its tests' output ends.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# A program that crashes prints its backtrace and ends; the crash dialog would wait for a click
# that never comes, and its test would hang until its runner gives up.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 || true
if [ -n "$xvfb_pid" ]; then
  # Xvfb has no window manager; a managed window would wait for one at every show and hide.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
fi
"$@"
