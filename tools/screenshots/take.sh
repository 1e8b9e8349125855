#!/usr/bin/env bash
# Renders the configuration and about dialogs into PNG pictures for the README.
#   tools/screenshots/take.sh <windows build folder> <output folder>
# Run inside tools/wine-session.sh (it needs the Xvfb display and a Wine prefix). Without a
# picture tool (ImageMagick) it says so and succeeds, taking no pictures.
set -euo pipefail

build=$(realpath "$1")
output=$(realpath -m "$2")
program="$build/screenshots/brisvane_screenshots.exe"

converter=""
if command -v magick >/dev/null 2>&1; then converter="magick"; elif command -v convert >/dev/null 2>&1; then converter="convert"; fi
if [ -z "$converter" ]; then
  echo "screenshots: no picture tool (ImageMagick) found, no pictures taken"
  exit 0
fi
if [ ! -f "$program" ]; then
  echo "screenshots: $program is not built, no pictures taken"
  exit 0
fi

# Wine then draws the windows' frames and captions itself, as Windows does, instead of leaving
# them to a window manager that the Xvfb display does not have.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true

# The caption buttons are drawn with the Marlett font, which Wine keeps outside the prefix.
fonts="${WINEPREFIX:-$HOME/.wine}/drive_c/windows/Fonts"
for marlett in /usr/share/wine/fonts/marlett.ttf /usr/lib/wine/fonts/marlett.ttf /opt/wine*/share/wine/fonts/marlett.ttf; do
  if [ -f "$marlett" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then cp "$marlett" "$fonts/"; fi
done

pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
wine "$program" "$(winepath -w "$pictures")"
mkdir -p "$output"
"$converter" "$pictures/configure.bmp" -strip "$output/configure-dialog.png"
"$converter" "$pictures/about.bmp" -strip "$output/about-dialog.png"
echo "screenshots: $output/configure-dialog.png $output/about-dialog.png"
