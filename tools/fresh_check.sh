#!/usr/bin/env bash
# make test on a pristine Debian 12 root, as on a machine that has just been
# installed: the README promises that `make test` is all a fresh machine
# needs, and this proves it, whatever this machine already has.
#   tools/fresh_check.sh [JOBS [TARGET...]]
# (the targets, default test, may include make variables: VAR=value)
#
# The root holds Debian's essential packages, apt and make, nothing else
# (mmdebstrap --variant=apt). Every Debian 12 installation has at least
# that; a real one has more (the important and standard packages, a kernel,
# sudo only when the installer was given no root password), and none of that
# is something the Makefile may count on. The tests run as root, so sudo is
# not needed there; git neither: the tree is copied in (tracked files and
# new ones not ignored, with their uncommitted changes; no build folders).
# make test runs with no DISPLAY, no TERM, no audio device and no standard
# input, as CI does.
#
# Downloaded packages are kept in $ZORVANTIKE_FRESH_CACHE (default
# /var/cache/zorvantike-fresh), which serves as the root's apt archive, so a
# second check downloads almost nothing; the root itself (in
# $ZORVANTIKE_FRESH_DIR, default /var/tmp: a few GB) is thrown away after
# each check. Everything runs in a mount namespace of its own: the mounts of
# the root are unmounted on every exit, and vanish with the namespace even
# when this script is killed.
set -euo pipefail
usage="usage: fresh_check.sh [JOBS [TARGET...]]"
jobs=${1:-}
targets="${*:2}"
targets=${targets:-test}
[[ "$targets" =~ ^[A-Za-z0-9_.=:/\ -]+$ ]] || { echo "$usage" >&2; exit 2; }
[ -z "$jobs" ] || [[ "$jobs" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
script="$source_dir/tools/$(basename "$0")"

[ "$(id -u)" -eq 0 ] || exec sudo -- "$script" "$@"
if [ -z "${ZORVANTIKE_FRESH_NAMESPACE:-}" ]; then
  exec env ZORVANTIKE_FRESH_NAMESPACE=1 unshare --mount --propagation private -- "$script" "$@"
fi

cache=${ZORVANTIKE_FRESH_CACHE:-/var/cache/zorvantike-fresh}
parent=${ZORVANTIKE_FRESH_DIR:-/var/tmp}
mkdir -p "$cache/partial" "$parent"
# One check at a time on a cache: apt does not wait for another's lock on
# its archive, it fails.
exec 9>"$cache/.check-lock"
flock -n 9 || { echo "fresh-check: waiting for another check using $cache"; flock 9; }
started=$(date +%s)
root=$(mktemp -d "$parent/zorvantike-fresh.XXXXXX")
chmod 755 "$root"  # as any root folder: users other than root (apt's) reach into it
inside=/root/zorvantike

elapsed() {
  local seconds=$(( $(date +%s) - started ))
  printf '%dm%02ds' $(( seconds / 60 )) $(( seconds % 60 ))
}

# Processes still running in the root (an X server of a test that was
# interrupted) are this check's own: ended by their PID.
end_processes_in_root() {
  local signal pid
  for signal in TERM KILL; do
    local found=0
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] || continue
      kill "-$signal" "$pid" 2>/dev/null && found=1
    done
    [ "$found" -eq 1 ] || return 0
    sleep 2
  done
}

# The mounts under the root, deepest first.
mounts_in_root() {
  findmnt -rn -o TARGET | grep -E "^$root/" | sort -r || true
}

# The long steps run in the background, waited for, so that a signal is
# handled at once rather than when the step ends.
step=""
run_step() {
  "$@" </dev/null &
  step=$!
  wait "$step"
  step=""
}

clean_up() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$step" ]; then
    kill -TERM "$step" 2>/dev/null || true
    wait "$step" 2>/dev/null || true
  fi
  end_processes_in_root
  local target
  for target in $(mounts_in_root); do umount -l "$target" || true; done
  # Never remove through a mount (the cache, the machine's /dev): keep the
  # root if anything is still mounted under it.
  if [ -n "$(mounts_in_root)" ]; then
    echo "fresh-check: left $root in place, still mounted:" >&2
    mounts_in_root >&2
  else
    rm -rf --one-file-system "$root"
  fi
  if [ "$status" -eq 0 ]; then
    echo "fresh-check: make $targets passed on a fresh Debian 12 root in $(elapsed)"
  else
    echo "fresh-check: make $targets FAILED (exit $status) on a fresh Debian 12 root after $(elapsed)" >&2
  fi
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The machine's own archive and apt settings (a proxy, the dates of a
# snapshot) serve the root too, and downloads are retried.
aptopts=(--aptopt='Acquire::Retries "5"')
for conf in /etc/apt/apt.conf.d/99*; do
  [ -f "$conf" ] && aptopts+=(--aptopt="$conf")
done
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list

echo "fresh-check: bootstrapping Debian 12 in $root (packages cached in $cache)"
# The cache is the root's archive from the start; mmdebstrap neither empties
# it nor unlinks the essential packages from it.
run_step mmdebstrap --mode=root --variant=apt --include=make "${aptopts[@]}" \
  --skip=download/empty --skip=essential/unlink \
  --setup-hook="mkdir -p \"\$1/var/cache/apt/archives\" && mount --bind '$cache' \"\$1/var/cache/apt/archives\"" \
  --customize-hook='umount "$1/var/cache/apt/archives"' \
  bookworm "$root" "$sources"

cp /etc/resolv.conf "$root/etc/resolv.conf"
# No init system runs in the root: packages must not start services there.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

mkdir -p "$root$inside"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted but not yet committed are left out.
  (cd "$source_dir" && git ls-files -z -co --exclude-standard \
     | while IFS= read -r -d '' file; do [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"; done \
     | tar --null -T - -c) | tar -x -C "$root$inside"
else
  (cd "$source_dir" && tar -c --exclude='./build*' --exclude=./out .) | tar -x -C "$root$inside"
fi

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --bind "$cache" "$root/var/cache/apt/archives"
# No sound device, whatever this machine has.
[ ! -d "$root/dev/snd" ] || mount -t tmpfs -o mode=755 tmpfs "$root/dev/snd"

echo "fresh-check: make $targets${jobs:+ JOBS=$jobs} in the fresh root"
run_step chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LOGNAME=root USER=root \
  /bin/sh -c "cd $inside && exec make $targets${jobs:+ JOBS=$jobs}"
