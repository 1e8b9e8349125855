#!/usr/bin/env bash
# The demonstration: an emulator folder with the plugin and a sample video plugin, Vantrel beside
# the sample database, and a scripted game. The game starts with no codes stored; while it plays
# the player finds the lives counter with Vantrel's RAM search, then picks codes and presses
# "Send"; the first pause switches the codes off, and at the second the plugin switches them on
# again, now with the block Vantrel sent.
#   tools/demo.sh WIN_BUILD DIST DEMO_DIR
set -euo pipefail
win=$1 dist=$2 demo=$3
root=$(cd "$(dirname "$0")/.." && pwd)

emulator="$demo/emulator"
mkdir -p "$emulator/plugins"
cp "$win/bin/DemoHost.exe" "$win/bin/DemoSettings.exe" "$emulator/"
cp "$dist/plugins/brisvane.dll" "$emulator/plugins/"
cp "$win/recplugins/rec_full.dll" "$emulator/plugins/SampleGPU.dll"
cp "$win/bin/VantrelDriver.exe" "$emulator/"
vantrel=$(realpath "$dist/Vantrel.exe")

"$root/tools/wine-session.sh" --prefix "$demo/wineprefix" bash -c '
  set -eo pipefail
  cd "$1"
  wine DemoSettings.exe SampleGPU.dll | tr -d "\r"
  echo
  wine DemoHost.exe "plugins\\brisvane.dll" --while-playing "VantrelDriver.exe --search $(winepath -w "$2")" | tr -d "\r"
' _ "$emulator" "$vantrel"
