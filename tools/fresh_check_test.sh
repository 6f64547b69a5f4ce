#!/usr/bin/env bash
# Stops tools/fresh_check.sh with TERM, INT and KILL at each of its stages
# (bootstrap, copy, installs, tests, and the wait before the tests that CI
# uses), with its cache and its roots' folder
# named with a space, with a "+" and relatively, and compares the machine
# before and after each stop: the cache's files (sizes and checksums), the
# machine's mounts, /dev, the processes left in the check's folders, the
# cache's lock. TERM and INT must be answered within 2 s, with 143 and 130
# and a last line saying so; a root left by KILL must be gone after the next
# check. Then a machine's X server at some display number must be out of
# reach of the root's tests at that number (and within reach of its installs,
# which share the machine's network). Minutes long, as root: not part of
# make test.
#   tools/fresh_check_test.sh [WORK_DIR]   (default /var/tmp/zorvantike-fresh-trials)
# The check runs on a small tree of its own (WORK_DIR/tree: the script and a
# Makefile whose test-fetch installs x11-utils and whose test sleeps), with
# scratch caches in WORK_DIR, never the machine's real cache.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(realpath -m -- "${1:-/var/tmp/zorvantike-fresh-trials}")
[ "$(id -u)" -eq 0 ] || { echo "fresh_check_test: run as root" >&2; exit 2; }
mkdir -p "$work" || exit 1
tree="$work/tree"
seed="$work/seed-cache"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

rm -rf "$tree" && mkdir -p "$tree/tools" || exit 1
cp "$source_dir/tools/fresh_check.sh" "$tree/tools/"
cat > "$tree/Makefile" <<'EOF'
PROBE_DISPLAY := $(shell cat probe_display 2>/dev/null)
test-fetch:
	DEBIAN_FRONTEND=noninteractive apt-get -q update
	DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends x11-utils
	@if [ -n "$(PROBE_DISPLAY)" ] && xdpyinfo -display $(PROBE_DISPLAY) >/dev/null 2>&1; then \
	  echo "probe: installs reach $(PROBE_DISPLAY)"; fi
test:
	sleep 300 & sleep 300; wait
probe:
	@if xdpyinfo -display $(PROBE_DISPLAY) >/dev/null 2>&1; then \
	  echo "probe: tests reach $(PROBE_DISPLAY)"; else echo "probe: tests cannot reach $(PROBE_DISPLAY)"; fi
EOF
# The same with a filler, so that the copy into the root lasts long enough
# to be stopped.
big_tree="$work/tree-big"
rm -rf "$big_tree" && cp -a "$tree" "$big_tree"
head -c 1500M /dev/zero > "$big_tree/filler"

cache_list() { (cd "$1" && find . -type f ! -name .check-lock -print0 | xargs -0r sha256sum | LC_ALL=C sort); }
# The machine's mount points, but for those in the check's folder of roots
# (gone with an abandoned root: the canary below).
mount_list() { awk '{print $5}' /proc/self/mountinfo | grep -vF -- "$(sed 's/ /\\040/g' <<<"$1")/" | sort; }
dev_list() { find /dev -xdev -printf '%p %y %m %U\n' 2>/dev/null | sort; }
# Processes of the machine in the check's folders, or started by it.
check_processes() {
  local parent=$1 proc target
  for proc in /proc/[0-9]*; do
    for target in "$(readlink "$proc/root" 2>/dev/null)" "$(readlink "$proc/cwd" 2>/dev/null)"; do
      case "$target" in "$parent"/*) echo "${proc#/proc/} $(cat "$proc/comm" 2>/dev/null) in $target" ;; esac
    done
    if tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "ZORVANTIKE_FRESH_DIR=$parent"; then
      echo "${proc#/proc/} $(cat "$proc/comm" 2>/dev/null) of the check"
    fi
  done | sort -u
}
roots_in() { find "$1" -maxdepth 1 -name 'zorvantike-fresh.*' ! -name '*.lock' -type d 2>/dev/null || true; }

# [TREE=...] [WAIT_FOR=...] trial NAME CWD CACHE DIR STAGE_LINE DELAY SIGNAL [TARGET...]
# Starts the check (in a process group of its own, INT at its default),
# sends SIGNAL DELAY s after the line STAGE_LINE appears (to the group for
# INT, as a terminal's Ctrl-C; to the script alone for TERM and KILL) and
# compares the machine before and after.
trial() {
  local name=$1 cwd=$2 cache=$3 dir=$4 stage=$5 delay=$6 signal=$7
  shift 7
  local abs_cache abs_dir log="$work/$name.log"
  abs_cache=$(cd "$cwd" && realpath -m -- "$cache")
  abs_dir=$(cd "$cwd" && realpath -m -- "$dir")
  local before_cache before_mounts before_dev
  before_cache=$(cache_list "$abs_cache")
  before_mounts=$(mount_list "$abs_dir")
  before_dev=$(dev_list)
  local left_before
  left_before=$(roots_in "$abs_dir")
  failed=0
  (cd "$cwd" && exec setsid env --default-signal=INT,QUIT ZORVANTIKE_FRESH_CACHE="$cache" ZORVANTIKE_FRESH_DIR="$dir" \
     ${WAIT_FOR:+ZORVANTIKE_FRESH_WAIT_FOR="$WAIT_FOR"} \
     "${TREE:-$tree}/tools/fresh_check.sh" 2 "$@") >"$log" 2>&1 &
  local pid=$! status sent=0 answered="" t0
  if [ "$signal" != none ]; then
    local waited=0
    until grep -qF -- "$stage" "$log" 2>/dev/null; do
      sleep 0.2; waited=$((waited + 1))
      kill -0 "$pid" 2>/dev/null || break
      [ "$waited" -lt 3000 ] || break
    done
    sleep "$delay"
    if kill -0 "$pid" 2>/dev/null; then
      t0=$(date +%s.%N)
      case "$signal" in
        INT) kill -INT -- "-$pid" ;;
        *)   kill "-$signal" "$pid" ;;
      esac
      sent=1
      if [ "$signal" != KILL ]; then
        while ! grep -q "stopping on SIG$signal" "$log" && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
        answered=$(echo "$(date +%s.%N) - $t0" | bc)
      fi
    fi
  fi
  wait "$pid" && status=0 || status=$?
  local ended
  ended=$([ "$sent" -eq 1 ] && echo "$(date +%s.%N) - $t0" | bc || echo -)
  # The kernel ends a killed namespace's processes at once; a moment's grace.
  local left tries=0
  while left=$(check_processes "$abs_dir") && [ -n "$left" ] && [ "$tries" -lt 50 ]; do
    sleep 0.1; tries=$((tries + 1))
  done
  [ -z "$left" ] || fail "$name: processes left: $left"
  flock -n -E 99 "$abs_cache/.check-lock" true || fail "$name: the cache's lock is still held"
  # Every file the cache had is still there, unchanged (downloads may add).
  local missing
  missing=$(LC_ALL=C comm -23 <(echo "$before_cache") <(cache_list "$abs_cache"))
  [ -z "$missing" ] || fail "$name: cache files lost or changed: $(echo "$missing" | wc -l) (of $(echo "$before_cache" | wc -l))"
  [ "$before_mounts" = "$(mount_list "$abs_dir")" ] || fail "$name: the machine's mounts changed: $(diff <(echo "$before_mounts") <(mount_list "$abs_dir") | tr '\n' ' ')"
  [ "$before_dev" = "$(dev_list)" ] || fail "$name: /dev changed: $(diff <(echo "$before_dev") <(dev_list) | head -5 | tr '\n' ' ')"
  local expected
  case "$signal" in
    none) expected=0 ;; TERM) expected=143 ;; INT) expected=130 ;; KILL) expected=137 ;;
  esac
  [ "$sent" -eq 1 ] || [ "$signal" = none ] || fail "$name: the check ended before the signal (exit $status)"
  [ "$status" -eq "$expected" ] || fail "$name: exit $status, not $expected"
  case "$signal" in
    TERM | INT)
      [ "$(echo "$answered <= 2" | bc)" -eq 1 ] || fail "$name: answered SIG$signal after $answered s"
      tail -n 1 "$log" | grep -q "STOPPED by SIG$signal" || fail "$name: last line: $(tail -n 1 "$log")" ;;
  esac
  # Only KILL leaves a root, and the next check removes it (and any before).
  local left_after
  left_after=$(roots_in "$abs_dir")
  if [ "$signal" = KILL ]; then
    [ "$(echo "$left_after" | grep -c .)" -le 1 ] || fail "$name: roots left: $left_after"
  else
    [ -z "$left_after" ] || fail "$name: roots left: $left_after"
  fi
  if [ -n "$left_before" ] && grep -q "bootstrapping" "$log"; then
    grep -q "left by an earlier check" "$log" || fail "$name: the earlier root was not removed"
  fi
  printf '%-28s exit %3s  answered %5s s  ended %6s s  %s\n' "$name" "$status" "${answered:--}" "$ended" \
    "$(grep -c 'left by an earlier check' "$log") earlier root(s) removed"
  if [ "$failed" -eq 0 ]; then echo "ok: $name"; else echo "not ok: $name (log: $log)"; fi
}

# sudo resets the environment, so the script, run by a user, must name both
# folders on sudo's command line, made absolute. Run as nobody with a sudo
# on PATH that only records what it was asked to run.
stub="$work/stub-bin"
mkdir -p "$stub" "$work/here"
: > "$work/sudo-args" && chmod 666 "$work/sudo-args"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' "$work/sudo-args" > "$stub/sudo"
chmod 755 "$stub/sudo"
(cd "$work/here" && setpriv --reuid=65534 --regid=65534 --clear-groups \
   env PATH="$stub:$PATH" ZORVANTIKE_FRESH_CACHE="../ca che" ZORVANTIKE_FRESH_DIR="ro+ots" \
   "$tree/tools/fresh_check.sh" 2 test)
sudo_seen=ok
for wanted in "ZORVANTIKE_FRESH_CACHE=$work/ca che" "ZORVANTIKE_FRESH_DIR=$work/here/ro+ots" "$tree/tools/fresh_check.sh"; do
  grep -qxF -- "$wanted" "$work/sudo-args" || { echo "FAIL: sudo was not given $wanted: $(tr '\n' ' ' <"$work/sudo-args")"; sudo_seen=bad; }
done
echo "$sudo_seen: sudo-keeps-the-folders" | tee "$work/sudo.out"

# One cache and one folder of roots for each kind of path; each cache a
# copy (hard links) of the seed, filled by a first check that passes.
mkdir -p "$seed" "$work/here"
echo "seeding $seed (a whole check, no signal)"
trial seed "$work" "$seed" "$work/seed-roots" "" 0 none test-fetch | tee "$work/seed.out"

names=(space plus relative)
caches=("$work/ca che" "$work/ca+che" "../rel-cache")
dirs=("$work/ro ots" "$work/ro+ots" "../rel-roots")
# The fifth: a root made, its tests waiting for a file (as in CI) that never comes.
stages=("bootstrapping Debian 12|3" "copying the tree|0.5" "make test-fetch|4" "network namespace of its own|2"
        "its tests wait for|1")
run_variant() {
  local i=$1 entry stage delay signal
  local abs_cache
  abs_cache=$(cd "$work/here" && realpath -m -- "${caches[$i]}")
  # Only the packages: the locks (the check's, apt's) are each cache's own.
  rm -rf "$abs_cache" && mkdir -p "$abs_cache" && cp -l "$seed"/*.deb "$abs_cache/"
  for entry in "${stages[@]}"; do
    stage=${entry%|*} delay=${entry#*|}
    for signal in TERM INT KILL; do
      TREE=$([ "$stage" = "copying the tree" ] && echo "$big_tree" || echo "$tree") \
      WAIT_FOR=$([ "$stage" = "its tests wait for" ] && echo "$work/never" || true) trial "${names[$i]}-$(echo "$stage" | cut -d' ' -f1-2 | tr ' ' _)-$signal" "$work/here" \
        "${caches[$i]}" "${dirs[$i]}" "$stage" "$delay" "$signal"
    done
  done
  # The last KILL's root is removed by the next check (stopped early here).
  trial "${names[$i]}-after-kill" "$work/here" "${caches[$i]}" "${dirs[$i]}" "bootstrapping Debian 12" 1 TERM
}
# The three kinds of path side by side: their caches and locks are separate.
for i in 0 1 2; do
  run_variant "$i" > "$work/variant-$i.out" 2>&1 &
done
wait
cat "$work"/variant-*.out

# An abandoned root with a folder of the machine bind-mounted in it, in the
# machine's own mount namespace (as a check that predates the namespaces
# left the cache): the next check removes the root, never what the mount
# shows.
old="$work/canary-roots/zorvantike-fresh.CANARY"
mkdir -p "$work/canary" "$old/var/cache/apt/archives"
echo kept > "$work/canary/package.deb"
mount --bind "$work/canary" "$old/var/cache/apt/archives"
: > "$old.lock"
TREE=$tree trial canary "$work" "$seed" "$work/canary-roots" "bootstrapping Debian 12" 1 TERM > "$work/canary.out" 2>&1
! mountpoint -q "$old/var/cache/apt/archives" 2>/dev/null || umount "$old/var/cache/apt/archives"
canary_seen=ok
[ "$(cat "$work/canary/package.deb" 2>/dev/null)" = kept ] || { echo "FAIL: canary: the mounted folder's file is gone"; canary_seen=bad; }
grep -q "removing $old, left by an earlier check" "$work/canary-roots/../canary.log" \
  || { echo "FAIL: canary: the abandoned root was not removed"; canary_seen=bad; }
echo "$canary_seen: canary-mount-under-an-abandoned-root" >> "$work/canary.out"
cat "$work/canary.out"

# A machine's X server at display :N, started on the machine itself (its
# network namespace: that is the point), for the seconds of one check.
number=60
while [ -e "/tmp/.X$number-lock" ] || grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; do number=$((number + 1)); done
Xvfb ":$number" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix && break; sleep 0.1; done
echo ":$number" > "$tree/probe_display"
trial x-probe "$work" "$seed" "$work/seed-roots" "" 0 none probe PROBE_DISPLAY=":$number" | tee "$work/x-probe.out"
kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
rm -f "$tree/probe_display"
x_seen=ok
grep -q "probe: installs reach :$number" "$work/x-probe.log" \
  || { echo "FAIL: x-probe: the installs did not reach the machine's X server (the probe proves nothing)"; x_seen=bad; }
grep -q "probe: tests cannot reach :$number" "$work/x-probe.log" \
  || { echo "FAIL: x-probe: the tests reached the machine's X server at :$number"; x_seen=bad; }
echo "$x_seen: x-probe-separate-display-:$number"

results=$(cat "$work/sudo.out" "$work/seed.out" "$work/canary.out" "$work"/variant-*.out "$work/x-probe.out"; echo "$x_seen: x-probe-separate")
echo "$(grep -c '^ok: ' <<<"$results") passed, $(grep -c '^not ok: \|^bad: ' <<<"$results") failed"
! grep -q '^not ok: \|^bad: ' <<<"$results"
