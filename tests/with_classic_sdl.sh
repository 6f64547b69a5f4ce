#!/usr/bin/env bash
# Builds the game and its tests against the classic SDL 1.2.15 as well (the
# machine keeps its sdl12-compat: the classic library's packages are only
# unpacked into the build folder) and runs the whole suite on it, natively
# or as 32-bit x86 (i386: the :i386 packages and cmake/i386-linux.cmake).
# With a command after "--", that runs in the build folder on the classic
# library instead of the suite (make goldens runs single tests so).
# With --fetch-only it only downloads and unpacks the library (make
# test-fetch, before the tests run without the network).
#   tests/with_classic_sdl.sh BUILD_DIR [JOBS] [native|i386] [-- COMMAND... | --fetch-only]
set -euo pipefail
usage="usage: with_classic_sdl.sh BUILD_DIR [JOBS] [native|i386] [-- COMMAND... | --fetch-only]"
build=$(realpath -m "${1:?$usage}")
jobs=${2:-2}
arch=${3:-native}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
sdl="$build/classic-sdl"
case "$arch" in
  native) multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
          suffix="" toolchain=() ;;
  i386)   multiarch=i386-linux-gnu suffix=":i386"
          toolchain=(--toolchain "$source_dir/cmake/i386-linux.cmake") ;;
  *)      echo "$usage" >&2; exit 2 ;;
esac
packages="libsdl1.2debian$suffix libsdl1.2-dev$suffix libcaca0$suffix"
# libcaca's own libraries, where the machine lacks them in this architecture.
for p in libslang2 libncursesw6; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p$suffix" 2>/dev/null)" = installed ] || packages="$packages $p$suffix"
done

if [ ! -f "$sdl/ready" ]; then
  rm -rf "$sdl" && mkdir -p "$sdl/debs"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  download() { (cd "$sdl/debs" && apt-get -o Acquire::Retries=5 download -q $packages) 2>&1 \
                 | grep -v '^W: Download is performed unsandboxed' || true; }
  download
  # Package lists may be missing on a fresh machine.
  if [ "$(ls "$sdl"/debs/*.deb 2>/dev/null | wc -l)" -ne "$(wc -w <<<"$packages")" ]; then
    $sudo apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=5 update -q || true
    download
  fi
  # Without every package there is no classic build: say which are missing.
  missing=""
  for p in $packages; do
    ls "$sdl/debs/${p%%:*}_"*.deb >/dev/null 2>&1 || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "with_classic_sdl.sh: cannot download from the package archive:$missing" >&2
    exit 1
  fi
  for deb in "$sdl"/debs/*.deb; do dpkg -x "$deb" "$sdl/root"; done
  sed -i "s|^prefix=.*|prefix=$sdl/root/usr|" "$sdl/root/usr/lib/$multiarch/pkgconfig/sdl.pc"
  touch "$sdl/ready"
fi
libs="$sdl/root/usr/lib/$multiarch"
libpath="$libs:$sdl/root/lib/$multiarch"  # ncurses lives in /lib
if LD_LIBRARY_PATH="$libpath" ldd "$libs/libSDL-1.2.so.0" | grep -q "not found"; then
  echo "classic SDL 1.2 needs libraries this machine lacks:" >&2
  LD_LIBRARY_PATH="$libpath" ldd "$libs/libSDL-1.2.so.0" | grep 'not found' >&2
  exit 1
fi
[ "${4:-}" != "--fetch-only" ] || exit 0

export LD_LIBRARY_PATH="$libpath"
PKG_CONFIG_LIBDIR="$libs/pkgconfig" cmake -S "$source_dir" -B "$build" "${toolchain[@]}" \
  -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
cmake --build "$build" -j "$jobs"
grep -q "$sdl/root/usr/include/SDL" "$build/CMakeCache.txt"  # really built on the classic headers
cd "$build"
if [ "${4:-}" = "--" ]; then
  shift 4
  exec "$@"
fi
ctest --output-on-failure -j "$jobs"
