#!/usr/bin/env bash
# Vantrel's pictures for DOCS: its window with the sample database and its first game picked
# (vantrel.png), and its RAM search narrowed to the lives of the demonstration's running game
# (ram-search.png). Runs inside a Wine session (tools/wine-session.sh), as `make screenshots` does.
#   tools/screenshots/vantrel/shoot.sh WIN_BUILD DOCS
set -euo pipefail
win=$1 docs=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)

stage=$(realpath "$(mktemp -d "$win/vantrel-shot.XXXXXX")")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$docs"
docs=$(realpath "$docs")

# The tools store pictures uncompressed; ImageMagick, where present, makes them small.
keep() {
  if command -v convert >/dev/null; then
    convert "$1" -strip -define png:compression-level=9 "$2"
  else
    cp "$1" "$2"
  fi
}

cp "$win/bin/Vantrel.exe" "$win/bin/VantrelShot.exe" "$win/bin/SearchShot.exe" \
  "$root/samples/CODELIST.TXT" "$root/samples/CODELIST.INF" "$stage/"
(cd "$stage" && wine VantrelShot.exe Vantrel.exe vantrel.png | tr -d '\r')
keep "$stage/vantrel.png" "$docs/vantrel.png"

# The demonstration's emulator folder; its game starts with no codes stored, so the lives run out.
mkdir -p "$stage/plugins"
cp "$win/bin/DemoHost.exe" "$win/bin/DemoSettings.exe" "$stage/"
cp "$win/plugins/brisvane.dll" "$stage/plugins/"
cp "$win/recplugins/rec_full.dll" "$stage/plugins/SampleGPU.dll"
(
  cd "$stage"
  wine DemoSettings.exe SampleGPU.dll >/dev/null
  wine DemoHost.exe 'plugins\brisvane.dll' \
    --while-playing "SearchShot.exe Vantrel.exe ram-search.png game.txt" >game.txt
)
if [ -f "$stage/ram-search.png" ]; then
  keep "$stage/ram-search.png" "$docs/ram-search.png"
  echo "$docs/ram-search.png: the RAM search"
else
  echo "screenshots: no picture of the RAM search taken"
fi
