#!/usr/bin/env bash
# make goldens: every pinned table of the tests written afresh from what the
# builds draw and play now, printing what changed, stage by stage.
#   1. on the native build: the replay's rows and frame marks
#      (tests/game/replay_stages.inc, replay_frames.inc) and the sound table
#      (tests/sound/sound_table.inc), which must then hold on every build;
#   2. on each build make test builds (native, classic SDL 1.2.15, and on
#      x86-64 both as 32-bit x86): its column of the screen checksums
#      (tests/window/screen_pixels.inc);
#   3. every build checked against the tables as they are now.
# Each pinned test writes its table in the form of its file when
# ZORVANTIKE_GOLDEN_DIR names a folder (tests/support/golden.h); this script
# builds, runs them and copies the tables in. Build folders and JOBS come
# from the Makefile (BUILD, CLASSIC_BUILD, I386_BUILD, I386_CLASSIC_BUILD).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
jobs=${JOBS:-2}
declare -A folder=([native]=${BUILD:-build} [classic]=${CLASSIC_BUILD:-build-classic}
                   [i386]=${I386_BUILD:-build-i386} [i386-classic]=${I386_CLASSIC_BUILD:-build-i386-classic})
declare -A title=([native]="x86-64 on sdl12-compat" [classic]="x86-64 on SDL 1.2.15"
                  [i386]="i386 on sdl12-compat" [i386-classic]="i386 on SDL 1.2.15")
legs=(native classic)
if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then
  legs+=(i386 i386-classic)
else
  title[native]="$(dpkg --print-architecture 2>/dev/null || uname -m) on sdl12-compat"
  title[classic]="${title[native]% on *} on SDL 1.2.15"
fi
# The fresh tables and the logs, beside the native build.
work=$(realpath -m "${folder[native]}/goldens")
rm -rf "$work" && mkdir -p "$work"

replay_filter='ReplayTest.*'
sound_filter='SeededStartUp/SoundTableTest.*:SoundTableRows.*'
screen_filter='ScreenPixelsTest.*'

# Configures and builds a leg as make test does, then runs the command in
# its build folder (on the classic library for those legs), its output to
# the file OUT; the build's goes to the leg's log. Returns 90 when the leg
# cannot be built (OUT is then not written), else the command's status.
in_leg() {
  local leg=$1 out=$2 log=$work/$1-build.log
  shift 2
  rm -f "$out"
  case $leg in
    native | i386)
      local toolchain=()
      [ "$leg" = i386 ] && toolchain=(--toolchain cmake/i386-linux.cmake)
      cmake -S . -B "${folder[$leg]}" "${toolchain[@]}" -DZORVANTIKE_TESTS=ON -DZORVANTIKE_WERROR=ON >>"$log" 2>&1 &&
        cmake --build "${folder[$leg]}" -j "$jobs" >>"$log" 2>&1 || return 90
      (cd "${folder[$leg]}" && "$@") >"$out" 2>&1
      ;;
    classic | i386-classic)
      local arch=native status=0
      [ "$leg" = i386-classic ] && arch=i386
      tests/with_classic_sdl.sh "${folder[$leg]}" "$jobs" "$arch" -- \
        sh -c 'out=$1; shift; exec "$@" >"$out" 2>&1' sh "$out" "$@" >>"$log" 2>&1 || status=$?
      [ -e "$out" ] || return 90
      return "$status"
      ;;
  esac
}

# One pinned test of a leg with ZORVANTIKE_GOLDEN_DIR set; it fails where
# the table differs, which is what is written afresh, so only a missing
# table stops the run. Sets $fresh to the folder of the tables.
write_tables() {
  local leg=$1 program=$2 filter=$3
  fresh=$work/$leg/$program
  rm -rf "$fresh" && mkdir -p "$fresh"
  local status=0
  in_leg "$leg" "$fresh.log" env ZORVANTIKE_GOLDEN_DIR="$fresh" "tests/$program" --gtest_filter="$filter" ||
    status=$?
  if [ "$status" -eq 90 ]; then
    echo "  the $leg build fails; see $work/$leg-build.log:" >&2
    tail -n 15 "$work/$leg-build.log" | sed 's/^/    /' >&2
    return 90
  fi
}

# Copies a fresh table over the pinned one, printing what changed.
install_table() {
  local name=$1 pinned=$2
  if [ ! -s "$fresh/$name" ]; then
    echo "  $pinned: not written; the test's output ($fresh.log) ends:" >&2
    tail -n 15 "$fresh.log" | sed 's/^/    /' >&2
    exit 1
  fi
  if cmp -s "$fresh/$name" "$pinned"; then
    echo "  $pinned: unchanged"
    return
  fi
  local lines
  lines=$(diff "$pinned" "$fresh/$name" | grep -c '^[<>]' || true)
  echo "  $pinned: changed ($lines lines; - before, + now):"
  { diff -U0 "$pinned" "$fresh/$name" || true; } | tail -n +3 | grep -v '^@@' | head -n 40 | sed 's/^/    /'
  [ "$lines" -le 40 ] || echo "    ..."
  cp "$fresh/$name" "$pinned"
}

echo "== replay: rows and frame marks, on ${title[native]}"
write_tables native game_tests "$replay_filter" || exit 1
install_table replay_stages.inc tests/game/replay_stages.inc
install_table replay_frames.inc tests/game/replay_frames.inc

echo "== sound table, on ${title[native]}"
write_tables native sound_tests "$sound_filter" || exit 1
install_table sound_table.inc tests/sound/sound_table.inc

# Each leg rebuilds with the columns of the legs before it, and keeps them.
skipped=()
for leg in "${legs[@]}"; do
  echo "== screen checksums, column $leg (${title[$leg]})"
  if ! write_tables "$leg" window_tests "$screen_filter"; then
    [ "$leg" = native ] && exit 1
    echo "  skipped: this machine cannot build it; its column stays as it was"
    skipped+=("$leg")
    continue
  fi
  install_table screen_pixels.inc tests/window/screen_pixels.inc
done

echo "== every build against the tables as they are now"
disagree=()
for leg in "${legs[@]}"; do
  [[ " ${skipped[*]} " == *" $leg "* ]] && continue
  for check in "game_tests $replay_filter" "sound_tests $sound_filter" "window_tests $screen_filter"; do
    read -r program filter <<<"$check"
    log=$work/$leg/$program-check.log
    status=0
    in_leg "$leg" "$log" "tests/$program" --gtest_filter="$filter" || status=$?
    if [ "$status" -eq 0 ]; then
      echo "  $leg, $program: agrees"
    elif [ "$status" -eq 90 ]; then
      echo "  $leg: the build fails now; see $work/$leg-build.log"
      disagree+=("$leg (does not build)")
      break
    else
      echo "  $leg, $program: DIFFERS; $log:"
      grep -A4 'Failure$' "$log" | head -n 30 | sed 's/^/    /'
      disagree+=("$leg $program")
    fi
  done
done

[ ${#skipped[@]} -eq 0 ] || echo "not built here, columns left as they were: ${skipped[*]}"
if [ ${#disagree[@]} -ne 0 ]; then
  echo "make goldens: the tables are written from the native build, but these disagree with them:" >&2
  printf '  %s\n' "${disagree[@]}" >&2
  echo "a row that differs between builds is a fault to find first" >&2
  exit 1
fi
echo "make goldens: every pinned table written; review the changes above and name them in the commit"
