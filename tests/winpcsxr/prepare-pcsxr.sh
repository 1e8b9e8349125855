#!/usr/bin/env bash
# PCSX-Reloaded for Windows, built once from Debian's source package `pcsxr` with the mingw-w64
# cross compiler, and laid out as a player's emulator folder: pcsxr.exe and plugins\ with its
# Windows plugins (DFXVideo, DFSound, PadSSSPSX, bladesio1).
#   prepare-pcsxr.sh WORK_FOLDER EMULATOR_FOLDER
# The source comes through apt lists of this script's own in WORK_FOLDER; the system's apt
# configuration is never changed. Only the upstream tarball is used, checked against the hash
# below (the one Debian's .dsc names). Later runs find the folder ready and do nothing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(realpath -m "$1")
emulator=$(realpath -m "$2")
tarball=pcsxr_1.9.94.orig.tar.xz
tarball_sha256=8a366b68a7c236443aa75b422bea84b5115f8d8c23e5a78fd6951e643e90f660
products=(pcsxr.exe DFXVideo.dll DFSound.dll PadSSSPSX.dll bladesio1.dll)

# What the folder was made from: this script and the patches. Anything else changed, it is made again.
recipe=$(cat "$0" "$here"/patches/*.patch | sha256sum | cut -d' ' -f1)
if [ "$(cat "$emulator/.made-from" 2>/dev/null || true)" = "$recipe" ] && [ -f "$emulator/pcsxr.exe" ]; then exit 0; fi

for tool in apt-get i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix i686-w64-mingw32-windres ninja patch; do
  command -v "$tool" >/dev/null || { echo "prepare-pcsxr: $tool is not installed (run tools/install-deps.sh)" >&2; exit 2; }
done

fetch_source() {
  local apt="$work/apt" codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$work/download"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
    >"$apt/sources.list"
  local options=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get -qq "${options[@]}" update
  # The Debian part may be missing from the mirror; the upstream tarball is all that is needed.
  (cd "$work/download" && apt-get -qq "${options[@]}" source --download-only pcsxr >/dev/null 2>&1) || true
}

tarball_good() { [ -f "$work/download/$tarball" ] && echo "$tarball_sha256  $work/download/$tarball" | sha256sum -c --quiet 2>/dev/null; }

tarball_good || fetch_source
tarball_good || { echo "prepare-pcsxr: $tarball is missing or not the one pinned (sha256 $tarball_sha256)" >&2; exit 1; }

src="$work/src/pcsxr"
rm -rf "$work/src"
mkdir -p "$work/src"
tar -C "$work/src" -xf "$work/download/$tarball"
for p in "$here"/patches/*.patch; do patch -s -p1 -d "$src" <"$p"; done

# The build follows the Visual Studio projects of the tarball: their source lists, defines and
# include folders; only the compiler is mingw-w64's.
project_sources() { grep -o 'ClCompile Include="[^"]*"' "$1" | sed 's/ClCompile Include="//; s/"$//; s/\\/\//g'; }
write_target() {  # name project-folder project kind(exe|dll) "flags" "libraries" rc-file def-file
  local name=$1 folder=$src/$2 project=$3 kind=$4 flags=$5 libraries=$6 rc=$7 def=$8 objects=() source object
  for source in $(project_sources "$folder/$project"); do
    object="obj/$name/$(echo "$source" | sed 's|\.\./||g; s|/|_|g').o"
    case $source in *.cpp) echo "build $object: cxx $folder/$source" ;; *) echo "build $object: cc $folder/$source" ;; esac
    echo "  flags = $flags"
    objects+=("$object")
  done
  echo "build obj/$name/resources.o: rc $folder/$rc"
  echo "  flags = -I$folder $(grep -o -- '-I[^ ]*' <<<"$flags" | tr '\n' ' ')"
  objects+=("obj/$name/resources.o")
  echo "build $name: link ${objects[*]}"
  if [ "$kind" = dll ]; then echo "  linkflags = -shared $folder/$def"; else echo "  linkflags = -mwindows"; fi
  echo "  libraries = $libraries"
}
w=$src/win32
nls="-DENABLE_NLS -DPACKAGE=\\\"pcsxr\\\" -DPCSXR_VERSION=\\\"1.5\\\""
{
  cat <<'RULES'
rule cc
  command = i686-w64-mingw32-gcc-posix -O2 -fcommon -w $flags -c $in -o $out
rule cxx
  command = i686-w64-mingw32-g++-posix -O2 -w $flags -c $in -o $out
rule rc
  command = i686-w64-mingw32-windres $flags $in -O coff -o $out
rule link
  command = i686-w64-mingw32-g++-posix -Wl,--enable-stdcall-fixup -static -static-libgcc -static-libstdc++ $linkflags -o $out $in $libraries
RULES
  write_target pcsxr.exe win32 pcsxr.vcxproj exe \
    "-DWIN32 -DNDEBUG -D_WINDOWS -D__WIN32__ -D_MSC_VER_ -D__i386__ -DENABLE_SIO1API=1 $nls -I$src -I$w/zlib -I$src/libpcsxcore -I$w/glue -I$w -I$w/gui -I$w/intl" \
    "-lcomctl32 -lcomdlg32 -lwsock32 -lgdi32 -lwinmm" pcsxr.rc ""
  d=$w/plugins/dfxvideo
  write_target DFXVideo.dll win32/plugins/dfxvideo DFXVideo.vcxproj dll \
    "-DWIN32 -DNDEBUG -D_WINDOWS -D__i386__ -I$d -I$d/winsrc -I$w -I$w/glue -I$src/plugins/dfxvideo -I$src/libpcsxcore" \
    "-lwinmm -lvfw32 -lgdi32 -lddraw -ldxguid" DFXVideo.rc DFXVideo.def
  # Without the projects' glue folder: its stdint.h is for compilers that have none.
  d=$w/plugins/dfsound
  write_target DFSound.dll win32/plugins/dfsound DFSound.vcxproj dll \
    "-DWIN32 -DNDEBUG -D_WINDOWS -I$d -I$d/winsrc -I$src/plugins/dfsound -I$src/libpcsxcore" \
    "-ldsound -lwinmm -lgdi32" DFSound.rc DFSound.def
  d=$w/plugins/PadSSSPSX
  write_target PadSSSPSX.dll win32/plugins/PadSSSPSX PadSSSPSX.vcxproj dll \
    "-DWIN32 -DNDEBUG -D_WINDOWS -D_USRDLL -DSSSPSXPAD_EXPORTS -I$d" "-ldinput8 -ldxguid" PadSSSPSX.rc PadSSSPSX.def
  d=$w/plugins/bladesio1
  write_target bladesio1.dll win32/plugins/bladesio1 bladesio1.vcxproj dll \
    "-DWIN32 -DNDEBUG -D_WINDOWS -I$d -I$d/winsrc -I$src/plugins/bladesio1 -I$src/libpcsxcore" \
    "-lwinmm -lws2_32" bladesio1.rc bladesio1.def
} >"$work/build.ninja"
jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4
ninja -C "$work" -j "$jobs" --quiet "${products[@]}"

mkdir -p "$emulator/plugins" "$emulator/bios" "$emulator/memcards"
cp "$work/pcsxr.exe" "$emulator/"
for dll in "${products[@]:1}"; do cp "$work/$dll" "$emulator/plugins/"; done
echo "$recipe" >"$emulator/.made-from"
