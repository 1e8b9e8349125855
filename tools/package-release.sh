#!/usr/bin/env bash
# Packs what a player downloads: the Windows zip (the plugin in plugins/, Vantrel, codelist-build,
# the sample database and the player's README.txt), and the Linux plugin's tar.gz when that plugin
# is given and built. Used by `make release` and by the release test's build, so both pack alike.
#   tools/package-release.sh OUTDIR VERSION DLL VANTREL_EXE BUILDER_EXE SAMPLES_DIR README [LINUX_PLUGIN]
set -euo pipefail
[ $# -ge 7 ] || { sed -n '2,5p' "$0" >&2; exit 2; }
out=$(realpath -m "$1") version=$2 dll=$3 vantrel=$4 builder=$5 samples=$6 readme=$7 linux=${8:-}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out" "$stage/win/plugins" "$stage/linux"
cp "$dll" "$stage/win/plugins/brisvane.dll"
cp "$vantrel" "$stage/win/Vantrel.exe"
cp "$builder" "$stage/win/codelist-build.exe"
cp "$samples/CODELIST.TXT" "$samples/CODELIST.INF" "$stage/win/"
cp "$readme" "$stage/win/README.txt"
# Symbol tables help no player; the exports and the version resources stay.
i686-w64-mingw32-strip --strip-unneeded "$stage/win/plugins/brisvane.dll"
i686-w64-mingw32-strip --strip-all "$stage/win/Vantrel.exe" "$stage/win/codelist-build.exe"

zip="$out/brisvane-$version-win32.zip"
rm -f "$zip"
(cd "$stage/win" && zip -q -X "$zip" plugins/brisvane.dll Vantrel.exe codelist-build.exe CODELIST.TXT CODELIST.INF README.txt)
echo "release: $zip"

if [ -n "$linux" ] && [ -f "$linux" ]; then
  tarball="$out/brisvane-$version-linux-x86_64.tar.gz"
  cp "$linux" "$stage/linux/libgpuBrisvane.so"
  cp "$readme" "$stage/linux/README.txt"
  tar -czf "$tarball" -C "$stage/linux" libgpuBrisvane.so README.txt
  echo "release: $tarball"
fi
