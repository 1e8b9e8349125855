#!/usr/bin/env bash
# The demonstration: an emulator folder with the plugin and a sample video plugin, settings
# stored as a player would leave them, and a scripted game played with the codes off and on.
#   tools/demo.sh WIN_BUILD DIST DEMO_DIR
set -euo pipefail
win=$1 dist=$2 demo=$3
root=$(cd "$(dirname "$0")/.." && pwd)

emulator="$demo/emulator"
mkdir -p "$emulator/plugins"
cp "$win/bin/DemoHost.exe" "$win/bin/DemoSettings.exe" "$emulator/"
cp "$dist/plugins/brisvane.dll" "$emulator/plugins/"
cp "$win/recplugins/rec_full.dll" "$emulator/plugins/SampleGPU.dll"
cp "$root/tools/host/DemoCodes.txt" "$emulator/"

session() { "$root/tools/wine-session.sh" --prefix "$demo/wineprefix" "$@"; }
session bash -c "
  set -e
  cd '$emulator'
  wine DemoSettings.exe SampleGPU.dll DemoCodes.txt | tr -d '\r'
  echo
  wine DemoHost.exe plugins\\\\brisvane.dll | tr -d '\r'
"
