#!/bin/sh
# uninstall_check.sh SOURCE BUILD SCRATCH
# Install twice into a prefix that already holds a few folders (one of them
# empty, one with a file of someone else), uninstall once: exactly what was
# there before remains.
set -eu
source=$1
build=$2
scratch=$3
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$prefix/share/applications" "$prefix/share/man/man6"
touch "$prefix/share/applications/other.desktop"
(cd "$prefix" && find . | sort) > "$scratch/before"

"$source/install/installer.sh" install "$build" "$prefix" "$scratch/record" >/dev/null
"$source/install/installer.sh" install "$build" "$prefix" "$scratch/record" >/dev/null
for f in games/zorvantike lib/zorvantike/libvexlin.so.1 share/man/man6/zorvantike.6; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
"$source/install/installer.sh" uninstall "$build" "$prefix" "$scratch/record" >/dev/null

(cd "$prefix" && find . | sort) > "$scratch/after"
if ! diff -u "$scratch/before" "$scratch/after"; then
  echo "uninstall did not leave the prefix as it was" >&2
  exit 1
fi
[ ! -e "$scratch/record/installed_files.txt" ] || { echo "the record outlives the uninstall" >&2; exit 1; }
rm -rf "$scratch"
