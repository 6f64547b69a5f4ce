#!/usr/bin/env bash
# Builds the game and its tests against the classic SDL 1.2.15 as well (the
# machine keeps its sdl12-compat: the classic library's packages are only
# unpacked into the build folder) and runs the whole suite on it.
#   tests/with_classic_sdl.sh BUILD_DIR [JOBS]
set -euo pipefail
build=$(realpath -m "${1:?usage: with_classic_sdl.sh BUILD_DIR [JOBS]}")
jobs=${2:-2}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
sdl="$build/classic-sdl"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

if [ ! -f "$sdl/ready" ]; then
  rm -rf "$sdl" && mkdir -p "$sdl/debs"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  download() { (cd "$sdl/debs" && apt-get download -q libsdl1.2debian libsdl1.2-dev libcaca0) 2>&1 \
                 | grep -v '^W: Download is performed unsandboxed' || true; }
  download
  # Package lists may be missing on a fresh machine.
  if [ "$(ls "$sdl"/debs/*.deb 2>/dev/null | wc -l)" -ne 3 ]; then
    $sudo apt-get update -q && download
  fi
  for deb in "$sdl"/debs/*.deb; do dpkg -x "$deb" "$sdl/root"; done
  sed -i "s|^prefix=.*|prefix=$sdl/root/usr|" "$sdl/root/usr/lib/$multiarch/pkgconfig/sdl.pc"
  touch "$sdl/ready"
fi
libs="$sdl/root/usr/lib/$multiarch"
if LD_LIBRARY_PATH="$libs" ldd "$libs/libSDL-1.2.so.0" | grep -q "not found"; then
  echo "classic SDL 1.2 needs libraries this machine lacks:" >&2
  LD_LIBRARY_PATH="$libs" ldd "$libs/libSDL-1.2.so.0" | grep 'not found' >&2
  exit 1
fi

export LD_LIBRARY_PATH="$libs"
PKG_CONFIG_LIBDIR="$libs/pkgconfig" cmake -S "$source_dir" -B "$build" \
  -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON
cmake --build "$build" -j "$jobs"
grep -q "$sdl/root/usr/include/SDL" "$build/CMakeCache.txt"  # really built on the classic headers
cd "$build" && ctest --output-on-failure -j "$jobs"
