#!/usr/bin/env bash
# The Linux download as a player gets it: unpacked into an empty folder it holds exactly the plugin
# as built and the Linux players' README.txt, with Linux line ends.
#   tests/release/check-linux-release.sh TARBALL LINUX_PLUGIN LINUX_README
set -euo pipefail
tarball=$1 plugin=$2 readme=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

expected=$'README.txt\nlibgpuBrisvane.so'
listing=$(tar -tzf "$tarball" | LC_ALL=C sort)
[ "$listing" = "$expected" ] || { printf 'the tar.gz holds:\n%s\nexpected:\n%s\n' "$listing" "$expected"; exit 1; }
tar -xzf "$tarball" -C "$folder"
cmp "$folder/libgpuBrisvane.so" "$plugin"
cmp "$folder/README.txt" "$readme"
if grep -q $'\r' "$folder/README.txt" || [ -n "$(tail -c1 "$folder/README.txt" | tr -d '\n')" ]; then
  echo "README.txt has lines that do not end in a bare LF"; exit 1
fi
# It is the Linux one: where the plugin goes, and no Windows file to look for.
grep -q '~/.pcsxr/plugins/' "$folder/README.txt" || { echo "README.txt does not say where the plugin goes"; exit 1; }
if grep -qi 'brisvane\.dll\|registry' "$folder/README.txt"; then echo "README.txt speaks of Windows"; exit 1; fi
echo "linux release: $(basename "$tarball") holds the plugin and the Linux README.txt"
