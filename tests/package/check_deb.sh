#!/bin/sh
# check_deb.sh PACKAGE.deb INSTALLED_GAME_CHECK [SOURCE_TREE]
# The Debian package: its name, lintian's verdict (silent at its most
# detailed), the files it holds, its dependencies, its binaries' hardening
# and size, its manual page. As root, also installed with dpkg: the game
# starts to its title screen, then dpkg -r leaves nothing of it; and its own
# tests (debian/tests of SOURCE_TREE, by default the copy of the sources it
# was built from) pass under autopkgtest on this machine.
set -eu
deb=$1
check=$2
here=$(cd "$(dirname "$0")" && pwd)
tree=${3:-$(dirname "$deb")/src}
version=$(head -n1 "$here/../../VERSION")
arch=$(dpkg-deb -f "$deb" Architecture)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "check_deb: FAILED: $*" >&2; exit 1; }

[ "$(basename "$deb")" = "zorvantike_${version}_${arch}.deb" ] || fail "$deb is not named for release $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is not at release $version"

# Lintian: not a single tag, infos, pedantic and experimental ones included.
# (Its notice about running as root goes to standard error.)
lintian -I -E --pedantic "$deb" > "$scratch/lintian" 2>"$scratch/lintian-err" || true
if [ -s "$scratch/lintian" ]; then
  cat "$scratch/lintian" "$scratch/lintian-err"; fail "lintian -I -E --pedantic has something to say"
fi
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian fails the package"

# Exactly these files, whatever the architecture.
cat > "$scratch/expected" <<'LIST'
/usr/games/zorvantike
/usr/lib/zorvantike/libvexlin.so.1
/usr/share/applications/org.zorvantike.zorvantike.desktop
/usr/share/doc/zorvantike/README.md.gz
/usr/share/doc/zorvantike/changelog.gz
/usr/share/doc/zorvantike/copyright
/usr/share/icons/hicolor/128x128/apps/zorvantike.png
/usr/share/icons/hicolor/16x16/apps/zorvantike.png
/usr/share/icons/hicolor/24x24/apps/zorvantike.png
/usr/share/icons/hicolor/256x256/apps/zorvantike.png
/usr/share/icons/hicolor/32x32/apps/zorvantike.png
/usr/share/icons/hicolor/48x48/apps/zorvantike.png
/usr/share/icons/hicolor/64x64/apps/zorvantike.png
/usr/share/man/man6/zorvantike.6.gz
/usr/share/metainfo/org.zorvantike.zorvantike.metainfo.xml
LIST
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | LC_ALL=C sort > "$scratch/files"
LC_ALL=C sort -o "$scratch/expected" "$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the package holds other files than these"
dpkg-deb -c "$deb" | awk '$1 ~ /^d/ { print $6 }' | sed 's|^\./|/|; s|/$||' | grep . > "$scratch/dirs" || true

# Dependencies: those of the libraries the binaries link, libgl1, which SDL
# opens itself when it makes the OpenGL window, and on i386 a processor
# with SSE2, which that build computes with. The game brings its own
# operator new and delete and so links no C++ run-time library.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
for library in libc6 libsdl1.2debian libx11-6 libopengl0 libgl1; do
  echo "$names" | grep -qxF "$library" || fail "Depends lacks $library: $depends"
done
if echo "$names" | grep -qxF libstdc++6; then
  fail "Depends names libstdc++6, which the game should not link: $depends"
fi
if [ "$arch" = i386 ]; then
  echo "$names" | grep -qxF sse2-support || fail "Depends lacks sse2-support: $depends"
elif echo "$names" | grep -qxF sse2-support; then
  fail "Depends names sse2-support on $arch: $depends"
fi

# The packaged manual page renders without a warning.
dpkg-deb -x "$deb" "$scratch/root"
warnings=$(man --warnings -E UTF-8 -l "$scratch/root/usr/share/man/man6/zorvantike.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page warns: $warnings"

# The binaries as Debian hardens them (Debian 12 builds without control-flow
# protection, and its C start files have none, so that check is left out),
# and within the size budget of the installed game.
hardening-check --nocfprotection "$scratch/root/usr/games/zorvantike" \
  "$scratch/root/usr/lib/zorvantike/libvexlin.so.1" > "$scratch/hardening" ||
  { cat "$scratch/hardening"; fail "hardening-check finds the binaries unhardened"; }
cmake -DPACKAGE_ROOT="$scratch/root" -P "$here/../install_size.cmake" || fail "the packaged game is over its size budget"

# The player's README, without the developers' part.
readme=$scratch/root/usr/share/doc/zorvantike/README.md.gz
zcat "$readme" | grep -q '^## Controls' || fail "the README lacks the controls"
if zcat "$readme" | grep -q '^## For developers'; then
  fail "the installed README holds the developers' part"
fi
echo "check_deb: $deb is lintian-clean and holds what it should"

if [ "$(id -u)" -ne 0 ]; then
  echo "check_deb: SKIPPED the install test: dpkg -i needs root"
  exit 0
fi
state=$(dpkg-query -W -f='${db:Status-Status}' zorvantike 2>/dev/null || true)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
  echo "check_deb: SKIPPED the install test: zorvantike is already on this machine ($state) and stays"
  exit 0
fi

# dpkg waits for nobody: retry while another installation holds its lock.
run_dpkg() {
  tries=0
  while ! dpkg "$@" > "$scratch/dpkg" 2>&1; do
    if grep -q 'lock' "$scratch/dpkg" && [ $tries -lt 120 ]; then
      tries=$((tries + 1)); sleep 5
    else
      cat "$scratch/dpkg" >&2; return 1
    fi
  done
  cat "$scratch/dpkg"
}

# The folders that were there before stay; nothing else of the package may.
while read -r d; do [ -d "$d" ] && echo "$d"; done < "$scratch/dirs" > "$scratch/dirs-before" || true

trap 'run_dpkg -r zorvantike >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
run_dpkg -i "$deb" || fail "dpkg -i failed"
loaded=$(ldd /usr/games/zorvantike | awk '$1 == "libvexlin.so.1" { print $3 }')
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = /usr/lib/zorvantike/libvexlin.so.1 ] ||
  fail "the installed game does not load /usr/lib/zorvantike/libvexlin.so.1 (but '$loaded')"
warnings=$(man --warnings -E UTF-8 6 zorvantike 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man 6 zorvantike warns: $warnings"
"$check" /usr/games/zorvantike || fail "the installed game does not work"
run_dpkg -r zorvantike || fail "dpkg -r failed"
trap 'rm -rf "$scratch"' EXIT

state=$(dpkg-query -W -f='${db:Status-Status}' zorvantike 2>/dev/null || true)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "dpkg still knows zorvantike ($state)"
while read -r f; do [ ! -e "$f" ] || fail "$f is left"; done < "$scratch/files"
while read -r d; do
  if [ -d "$d" ] && ! grep -qx "$d" "$scratch/dirs-before"; then fail "the folder $d is left"; fi
  if [ ! -d "$d" ] && grep -qx "$d" "$scratch/dirs-before"; then fail "the folder $d, there before, is gone"; fi
done < "$scratch/dirs"
echo "check_deb: installed, started to its title screen, played, removed without a trace"

# The package's own tests, as Debian's CI runs them, on this machine: the
# null testbed installs the package here, so it is removed again after.
# Only for the machine's own architecture: autopkgtest resolves the tests'
# dependencies through a package of that architecture, which cannot depend
# on a package of another (zorvantike:i386 on x86-64).
[ -f "$tree/debian/tests/control" ] || fail "no debian/tests/control in $tree"
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
  echo "check_deb: SKIPPED autopkgtest: $arch is not this machine's architecture"
  exit 0
fi
trap 'run_dpkg -r zorvantike >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
autopkgtest -B "$deb" "$tree/" -- null > "$scratch/autopkgtest" 2>&1 ||
  { cat "$scratch/autopkgtest"; fail "autopkgtest fails"; }
grep -Eq '^title-and-play +PASS' "$scratch/autopkgtest" || { cat "$scratch/autopkgtest"; fail "autopkgtest ran no passing test"; }
run_dpkg -r zorvantike >/dev/null || fail "dpkg -r after autopkgtest failed"
trap 'rm -rf "$scratch"' EXIT
echo "check_deb: autopkgtest passes"
