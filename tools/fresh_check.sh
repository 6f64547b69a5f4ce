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
# In the root, `make test-fetch` (the first thing make test does: every
# package it needs, and the classic SDL's) runs with the machine's network;
# then the targets run in a network namespace of their own, with only a
# loopback: their X servers' abstract sockets and the machine's never meet,
# and a download that make test-fetch forgot fails there.
#
# Downloaded packages are kept in $ZORVANTIKE_FRESH_CACHE (default
# /var/cache/zorvantike-fresh), which serves as the root's apt archive, so a
# second check downloads almost nothing; the root itself (in
# $ZORVANTIKE_FRESH_DIR, default /var/tmp: a few GB) is thrown away after
# each check. Both survive sudo, and are made absolute first.
#
# With ZORVANTIKE_FRESH_WAIT_FOR=FILE the root is made and make test-fetch
# runs at once, and the targets only once FILE exists: CI makes the root
# (downloads and unpacking, mostly) while make test runs on the machine,
# and runs the root's tests after it, alone.
#
# What keeps the machine safe whatever happens:
# - everything runs in a mount namespace and a PID namespace of their own:
#   a SIGKILL of this script ends every process of the check (the PID
#   namespace's first process dies with it, and the kernel ends the rest),
#   which frees the cache's lock, and the root's mounts vanish with them;
# - nothing is removed through a mount: a root is removed only after every
#   mount under it is unmounted and the mount table, read exactly (decoded,
#   compared as strings), shows none left;
# - a root left behind by a killed check is removed by the next check that
#   uses the same folder, under the same rule (each root has a lock file
#   beside it, held while its check runs);
# - TERM, INT and HUP are handled at once at every stage (every long step
#   runs in the background and is waited for), ending with 143, 130, 129.
set -euo pipefail
usage="usage: fresh_check.sh [JOBS [TARGET...]]"
jobs=${1:-}
targets="${*:2}"
targets=${targets:-test}
[[ "$targets" =~ ^[A-Za-z0-9_.=:/\ -]+$ ]] || { echo "$usage" >&2; exit 2; }
[ -z "$jobs" ] || [[ "$jobs" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
script="$source_dir/tools/$(basename "$0")"

# Absolute, from the caller's folder, before anything changes folder.
cache=$(realpath -m -- "${ZORVANTIKE_FRESH_CACHE:-/var/cache/zorvantike-fresh}")
parent=$(realpath -m -- "${ZORVANTIKE_FRESH_DIR:-/var/tmp}")
wait_for=${ZORVANTIKE_FRESH_WAIT_FOR:+$(realpath -m -- "$ZORVANTIKE_FRESH_WAIT_FOR")}
for path in "$cache" "$parent"; do
  case "$path" in
    / | *$'\n'*) echo "fresh-check: refusing the folder '$path'" >&2; exit 2 ;;
  esac
done

# sudo resets the environment: the two folders are handed on explicitly.
# If sudo itself is killed, the check dies with it (a parent-death signal).
if [ "$(id -u)" -ne 0 ]; then
  exec sudo -- setpriv --pdeathsig KILL -- \
    env ZORVANTIKE_FRESH_CACHE="$cache" ZORVANTIKE_FRESH_DIR="$parent" ZORVANTIKE_FRESH_WAIT_FOR="$wait_for" \
    "$script" "$@"
fi

root_pattern="zorvantike-fresh.??????"

# True when a process of the machine has its root or folder in $1.
in_use() {
  local link target
  for link in /proc/[0-9]*/root /proc/[0-9]*/cwd; do
    target=$(readlink "$link" 2>/dev/null) || continue
    [ "$target" = "$1" ] || [ "${target#"$1"/}" != "$target" ] && return 0
  done
  return 1
}

if [ -z "${ZORVANTIKE_FRESH_NAMESPACE:-}" ]; then
  # The first stage, in the machine's namespaces: it starts the check in
  # namespaces of its own and hands it the signals it receives (unshare
  # itself holds TERM and INT back while it waits).
  mkdir -p -- "$cache" "$parent"
  # Roots left by checks that predate the lock files are marked abandoned
  # (given a free lock file) when no process of the machine is in them.
  for old in "$parent"/$root_pattern; do
    [ -d "$old" ] && [ ! -L "$old" ] && [ ! -e "$old.lock" ] || continue
    in_use "$old" || : >>"$old.lock"
  done
  check=""
  stop_signal=""
  forward() {
    stop_signal=$1
    if [ -n "$check" ]; then
      local first
      first=$(cat "/proc/$check/task/$check/children" 2>/dev/null || true)
      if [ -n "$first" ]; then
        kill -s "$1" $first 2>/dev/null || true
        # Sent again, in case it came before the check set up its handling
        # (the first process of a PID namespace ignores what it does not handle).
        ( for again in 1 2 3; do sleep 1; kill -s "$1" $first 2>/dev/null || exit 0; done ) &
        return 0
      fi
      kill -KILL "$check" 2>/dev/null || true
    fi
    echo "fresh-check: stopped by SIG$1 before the check had started (exit $(( 128 + $2 )))" >&2
    exit $(( 128 + $2 ))
  }
  trap 'forward INT 2' INT
  trap 'forward TERM 15' TERM
  trap 'forward HUP 1' HUP
  # A background job starts with INT ignored, which the check could then not
  # handle: env gives it back its default. The parent-death signal ends the
  # namespaces' keeper if this stage is killed.
  setpriv --pdeathsig KILL -- env --default-signal=INT,QUIT \
    unshare --mount --propagation private --pid --fork --kill-child --mount-proc -- \
    env ZORVANTIKE_FRESH_NAMESPACE=1 ZORVANTIKE_FRESH_CACHE="$cache" ZORVANTIKE_FRESH_DIR="$parent" \
    ZORVANTIKE_FRESH_WAIT_FOR="$wait_for" "$script" "$@" &
  check=$!
  status=0
  while kill -0 "$check" 2>/dev/null; do
    wait "$check" && status=0 || status=$?
  done
  case "$stop_signal" in
    INT) exit 130 ;; TERM) exit 143 ;; HUP) exit 129 ;;
  esac
  exit "$status"
fi

# From here on: the first process of a PID namespace of its own, in a mount
# namespace of its own.
stopping() {
  echo "fresh-check: stopping on SIG$1" >&2
  exit "$2"
}
trap 'stopping INT 130' INT
trap 'stopping TERM 143' TERM
trap 'stopping HUP 129' HUP
if [ "$$" -ne 1 ]; then
  echo "fresh-check: ZORVANTIKE_FRESH_NAMESPACE is this script's own; leave it unset" >&2
  exit 2
fi
started=$(date +%s)
inside=/root/zorvantike
root=""

elapsed() {
  local seconds=$(( $(date +%s) - started ))
  printf '%dm%02ds' $(( seconds / 60 )) $(( seconds % 60 ))
}

# The long steps run in the background, waited for, so that a signal is
# handled at once rather than when the step ends. They get neither lock.
step=""
run_step() {
  "$@" </dev/null 8>&- 9>&- &
  step=$!
  wait "$step"
  step=""
}

# The mount points at or under $1 in this namespace, the latest mounted
# first: /proc/self/mountinfo's fifth field, its octal escapes decoded,
# compared with $1 as plain strings.
mounts_under() {
  FRESH_UNDER=$1 LC_ALL=C awk '
    function decode(s,   out, i) {
      out = ""
      while ((i = index(s, "\\")) > 0) {
        out = out substr(s, 1, i - 1) \
              sprintf("%c", substr(s, i + 1, 1) * 64 + substr(s, i + 2, 1) * 8 + substr(s, i + 3, 1))
        s = substr(s, i + 4)
      }
      return out s
    }
    { target = decode($5); under = ENVIRON["FRESH_UNDER"]
      if (target == under || substr(target, 1, length(under) + 1) == under "/") print target }
  ' /proc/self/mountinfo | tac
}

# Removes the root $1 after unmounting everything under it, and only once
# the mount table shows nothing left there; otherwise keeps it and says so.
remove_root() {
  local target
  while IFS= read -r target; do
    umount -l -- "$target" 2>/dev/null || true
  done < <(mounts_under "$1")
  if [ -n "$(mounts_under "$1")" ]; then
    echo "fresh-check: left $1 in place, still mounted there:" >&2
    mounts_under "$1" >&2
    return 1
  fi
  rm -rf --one-file-system -- "$1" &
  wait $! || { echo "fresh-check: could not remove all of $1" >&2; return 1; }
}

# Every other process of this PID namespace: the check's own.
others_running() {
  local proc stat
  for proc in /proc/[0-9]*; do
    [ "${proc#/proc/}" -ne 1 ] || continue
    read -r stat <"$proc/stat" 2>/dev/null || continue
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] || return 0
  done
  return 1
}
signal_others() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "${proc#/proc/}" -ne 1 ] || continue
    kill -s "$1" "${proc#/proc/}" 2>/dev/null || true
  done
}
end_others() {
  local tenths
  signal_others TERM
  for tenths in $(seq 20); do others_running || return 0; sleep 0.1; done
  signal_others KILL
  for tenths in $(seq 100); do others_running || return 0; sleep 0.1; done
  echo "fresh-check: processes of the check would not end" >&2
}

clean_up() {
  local status=$?
  trap '' INT TERM HUP
  end_others
  wait 2>/dev/null || true
  if [ -n "$root" ]; then
    if remove_root "$root"; then
      rm -f -- "$root.lock"
    else
      echo "fresh-check: the next check in $parent removes $root" >&2
    fi
  fi
  case "$status" in
    0)   echo "fresh-check: make $targets passed on a fresh Debian 12 root in $(elapsed)" ;;
    130) echo "fresh-check: make $targets STOPPED by SIGINT after $(elapsed) (exit 130)" >&2 ;;
    143) echo "fresh-check: make $targets STOPPED by SIGTERM after $(elapsed) (exit 143)" >&2 ;;
    129) echo "fresh-check: make $targets STOPPED by SIGHUP after $(elapsed) (exit 129)" >&2 ;;
    *)   echo "fresh-check: make $targets FAILED (exit $status) on a fresh Debian 12 root after $(elapsed)" >&2 ;;
  esac
  exit "$status"
}
trap clean_up EXIT

mkdir -p -- "$cache/partial" "$parent"

# Roots of earlier checks whose lock is free: their check is gone.
for old in "$parent"/$root_pattern; do
  [ -d "$old" ] && [ ! -L "$old" ] && [ -f "$old.lock" ] || continue
  exec 7>>"$old.lock"
  if flock -n 7; then
    echo "fresh-check: removing $old, left by an earlier check"
    remove_root "$old" && rm -f -- "$old.lock"
  fi
  exec 7>&-
done

# One check at a time on a cache: apt does not wait for another's lock on
# its archive, it fails.
exec 9>>"$cache/.check-lock"
if ! flock -n 9; then
  echo "fresh-check: waiting for another check using $cache"
  until flock -n 9; do sleep 1 & wait $!; done
fi

# The root's lock file comes first, the root only once it is held, so that
# no other check takes a root being made for abandoned.
lock=$(mktemp --suffix=.lock -- "$parent/zorvantike-fresh.XXXXXX")
exec 8>>"$lock"
flock -n 8
mkdir -m 755 -- "${lock%.lock}"  # as any root folder: users other than root (apt's) reach into it
root=${lock%.lock}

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
# it nor unlinks the essential packages from it. The hook reads the cache's
# path from the environment, whatever characters it holds.
export ZORVANTIKE_FRESH_CACHE="$cache"
run_step mmdebstrap --mode=root --variant=apt --include=make "${aptopts[@]}" \
  --skip=download/empty --skip=essential/unlink \
  --setup-hook='mkdir -p "$1/var/cache/apt/archives" && mount --bind "$ZORVANTIKE_FRESH_CACHE" "$1/var/cache/apt/archives"' \
  --customize-hook='umount "$1/var/cache/apt/archives"' \
  bookworm "$root" "$sources"

cp /etc/resolv.conf "$root/etc/resolv.conf"
# No init system runs in the root: packages must not start services there.
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

copy_tree() {
  mkdir -p "$root$inside"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Files deleted but not yet committed are left out.
    (cd "$source_dir" && git ls-files -z -co --exclude-standard \
       | while IFS= read -r -d '' file; do [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"; done \
       | tar --null -T - -c) | tar -x -C "$root$inside"
  else
    (cd "$source_dir" && tar -c --exclude='./build*' --exclude=./out .) | tar -x -C "$root$inside"
  fi
}
echo "fresh-check: copying the tree into the root ($(elapsed))"
run_step copy_tree

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mount --bind "$cache" "$root/var/cache/apt/archives"
# No sound device, whatever this machine has.
[ ! -d "$root/dev/snd" ] || mount -t tmpfs -o mode=755 tmpfs "$root/dev/snd"

root_env=(chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
          HOME=/root LOGNAME=root USER=root)
in_root=("${root_env[@]}" /bin/sh -c)
# The downloads go out as this machine's do: where its network re-signs TLS
# (a proxy with a certificate of its own), the certificates it trusts serve
# npm in the root too, for the browser build's closure compiler.
fetch_in_root=("${root_env[@]}")
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  mkdir -p "$root/etc/ssl"
  cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/machine-certificates.crt"
  fetch_in_root+=(NODE_EXTRA_CA_CERTS=/etc/ssl/machine-certificates.crt)
fi
fetch_in_root+=(/bin/sh -c)
echo "fresh-check: make test-fetch${jobs:+ JOBS=$jobs} in the fresh root, with the network ($(elapsed))"
run_step "${fetch_in_root[@]}" "cd $inside && exec make test-fetch${jobs:+ JOBS=$jobs}"

if [ -n "$wait_for" ]; then
  echo "fresh-check: the root is ready ($(elapsed)); its tests wait for $wait_for"
  until [ -e "$wait_for" ]; do sleep 1 & wait $!; done
fi
echo "fresh-check: make $targets${jobs:+ JOBS=$jobs} in the fresh root, in a network namespace of its own ($(elapsed))"
run_step unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh \
  "${in_root[@]}" "cd $inside && exec make $targets${jobs:+ JOBS=$jobs}"
