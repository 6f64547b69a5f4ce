#!/bin/sh
# installer.sh install|uninstall BUILD PREFIX [RECORD]
# Install the build under PREFIX, or remove what the last installs put there:
# the files and the folders that did not exist before. The record, in the
# folder RECORD (BUILD by default), is installed_files.txt and
# installed_dirs.txt. Privileged steps run through $SUDO when it is set.
set -eu
action=$1
build=$2
prefix=$3
record=${4:-$build}
SUDO=${SUDO:-}

case $action in
install)
  # A rehearsal into a scratch folder tells which folders the install
  # will create; an earlier record is kept, so repeated installs add up.
  rehearsal=$(mktemp -d)
  trap 'rm -rf "$rehearsal"' EXIT
  DESTDIR=$rehearsal cmake --install "$build" --prefix "$prefix" >/dev/null
  new_dirs=$(cd "$rehearsal" && find . -mindepth 1 -type d | sed 's/^\.//' |
    while read -r d; do [ -d "$d" ] || echo "$d"; done)
  $SUDO cmake --install "$build" --prefix "$prefix" --strip
  mkdir -p "$record"
  { echo "$new_dirs"; cat "$record/installed_dirs.txt" 2>/dev/null || true; } | grep . | sort -u \
    > "$record/installed_dirs.new" || true
  mv "$record/installed_dirs.new" "$record/installed_dirs.txt"
  { cat "$build/install_manifest.txt"; echo; cat "$record/installed_files.txt" 2>/dev/null || true; } |
    grep . | sort -u > "$record/installed_files.new" || true
  mv "$record/installed_files.new" "$record/installed_files.txt"
  ;;
uninstall)
  if [ ! -f "$record/installed_files.txt" ]; then
    echo "Nothing recorded as installed ($record/installed_files.txt is missing)."
    exit 0
  fi
  xargs -r -d '\n' $SUDO rm -f < "$record/installed_files.txt"
  echo "Removed the installed files."
  # Deepest first; a folder that something else has filled since stays.
  if [ -f "$record/installed_dirs.txt" ]; then
    sort -r "$record/installed_dirs.txt" | xargs -r -d '\n' $SUDO rmdir --ignore-fail-on-non-empty
    echo "Removed the folders the install created."
  fi
  rm -f "$record/installed_files.txt" "$record/installed_dirs.txt"
  ;;
*)
  echo "usage: installer.sh install|uninstall BUILD PREFIX [RECORD]" >&2
  exit 2
  ;;
esac
