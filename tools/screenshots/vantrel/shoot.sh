#!/usr/bin/env bash
# Vantrel's window with the sample database and its first game picked, into DOCS/vantrel.png.
# Runs inside a Wine session (tools/wine-session.sh), as `make screenshots` does.
#   tools/screenshots/vantrel/shoot.sh WIN_BUILD DOCS
set -euo pipefail
win=$1 docs=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)

stage=$(mktemp -d "$win/vantrel-shot.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$win/bin/Vantrel.exe" "$win/bin/VantrelShot.exe" "$root/samples/CODELIST.TXT" "$root/samples/CODELIST.INF" "$stage/"
mkdir -p "$docs"
out=$(realpath "$docs")/vantrel.png
(cd "$stage" && wine VantrelShot.exe Vantrel.exe vantrel.png | tr -d '\r')
# The tool stores the picture uncompressed; ImageMagick, where present, makes it small.
if command -v convert >/dev/null; then
  convert "$stage/vantrel.png" -strip -define png:compression-level=9 "$out"
else
  cp "$stage/vantrel.png" "$out"
fi
