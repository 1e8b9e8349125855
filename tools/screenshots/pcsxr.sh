#!/usr/bin/env bash
# The picture of PCSX-Reloaded playing the test program through libgpuBrisvane.so, which wraps
# the packaged OpenGL video plugin: the emulator's window, captured from its own Xvfb display.
#   tools/screenshots/pcsxr.sh <native build folder> <output folder>
# Without ImageMagick the picture is skipped with a note, and the script still succeeds.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
output=$(realpath -m "$2")
converter=""
if command -v magick >/dev/null 2>&1; then converter="magick"; elif command -v convert >/dev/null 2>&1; then converter="convert"; fi
if [ -z "$converter" ] || ! "$converter" -version >/dev/null 2>&1; then
  echo "screenshots: no picture tool (ImageMagick) found, no picture of the emulator taken"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$output"
printf 'LibName = libpeopsxgl.so\n' >"$work/config/brisvane.cfg"
printf '800F0000 0009\n' >"$work/config/codes.txt"
"$root/tests/pcsxr/run-pcsxr.sh" --gpu "$build/plugins/libgpuBrisvane.so" \
  --closer "$build/tests/pcsxr/close-windows" --wrapped /usr/lib/x86_64-linux-gnu/psemu/libpeopsxgl.so --seconds 4 --screenshot "$work/screen.xwd" \
  "$build/tests/pcsxr/game/GAME.EXE" -- BRISVANE_CONFIG_DIR="$work/config" >/dev/null
# No window manager: the emulator's window sits at the display's top left corner.
"$converter" "xwd:$work/screen.xwd" -crop 640x480+0+0 +repage -strip "$output/pcsxr.png"
echo "screenshots: $output/pcsxr.png"
