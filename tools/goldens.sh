#!/usr/bin/env bash
# make goldens: every pinned table of the tests written afresh from what the
# builds draw and play now, printing what changed, stage by stage.
#   1. on the native build: the replay's rows and frame marks
#      (tests/game/replay_stages.inc, replay_frames.inc), the sound table
#      (tests/sound/sound_table.inc) and the presets' values
#      (tests/sound/preset_values.inc), which must then hold on every build;
#   2. on each build make test builds (native, classic SDL 1.2.15, and on
#      x86-64 both as 32-bit x86): its column of the screen checksums
#      (tests/window/screen_pixels.inc); the native one also draws the
#      README's pictures (docs/title.png, upgrade.png, play.png, which its
#      screen test checks) and the contact sheet (docs/contact_sheet.png);
#   3. every build checked against the tables as they are now.
# A build that cannot be made fails the run, named, after the others are
# written. `tools/goldens.sh pictures` makes the README's pictures alone
# (make docs).
# Each pinned test writes its table in the form of its file when
# ZORVANTIKE_GOLDEN_DIR names a folder (tests/support/golden.h); this script
# builds, runs them and copies the tables in. Build folders and JOBS come
# from the Makefile (BUILD, CLASSIC_BUILD, I386_BUILD, I386_CLASSIC_BUILD).
set -euo pipefail
only=${1:-}
case $only in
  "" | pictures) ;;
  *) echo "usage: goldens.sh [pictures]" >&2; exit 2 ;;
esac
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
sound_filter='SeededStartUp/SoundTableTest.*:SoundTableRows.*:Presets.TheTenTexts*'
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

# What changed in replay_frames.inc, stage by stage: which frames differ.
# A stage is the "// name" comment before its first string of marks.
summarise_marks() {
  awk 'FNR == 1 { file++; comment = "" }
       /^\/\/ / { comment = substr($0, 4); next }
       /^"/ { if (comment != "") { name = comment; comment = ""; if (!(name in seen)) { seen[name] = 1; order[++n] = name } }
              gsub(/"/, ""); marks[file, name] = marks[file, name] $0; next }
       { comment = "" }
       END {
         for (s = 1; s <= n; s++) {
           name = order[s]; before = marks[1, name]; now = marks[2, name]; differ = 0; first = -1
           longer = length(before) > length(now) ? length(before) : length(now)
           for (i = 1; i <= longer; i++)
             if (substr(before, i, 1) != substr(now, i, 1)) { differ++; if (first < 0) first = i - 1 }
           if (differ == 0) printf "    %s: the same %d frames\n", name, length(now)
           else printf "    %s: %d of %d frames differ (%d before), the first is frame %d (from 0)\n",
                       name, differ, length(now), length(before), first
         }
       }' "$1" "$2"
}

# What changed in screen_pixels.inc: each checksum that moved, by screen
# and build (the rows are {"screen", {"column", ...}}).
summarise_screens() {
  awk -F '"' -v names="${title[native]}|${title[classic]}|${title[i386]}|${title[i386-classic]}" '
       BEGIN { split(names, column, "|") }
       FNR == 1 { file++ }
       /^\{"/ { if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
               for (c = 1; c <= 4; c++) sum[file, $2, c] = $(2 * c + 2) }
       END {
         for (s = 1; s <= n; s++)
           for (c = 1; c <= 4; c++)
             if (sum[1, order[s], c] != sum[2, order[s], c])
               printf "    %s on %s: %s -> %s\n", order[s], column[c],
                      sum[1, order[s], c] == "" ? "(none)" : sum[1, order[s], c],
                      sum[2, order[s], c] == "" ? "(none)" : sum[2, order[s], c]
       }' "$1" "$2"
}

# Copies a fresh table over the pinned one, printing what changed: the
# lines, or with a summariser its account.
install_table() {
  local name=$1 pinned=$2 summarise=${3:-}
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
  if [ -n "$summarise" ]; then
    echo "  $pinned: changed ($lines lines):"
    "$summarise" "$pinned" "$fresh/$name"
  else
    echo "  $pinned: changed ($lines lines; - before, + now):"
    # sed, not head: it reads to the end, so diff never writes to a closed pipe.
    { diff -U0 "$pinned" "$fresh/$name" || true; } | tail -n +3 | grep -v '^@@' | sed -n '1,40s/^/    /p'
    [ "$lines" -le 40 ] || echo "    ... ($((lines - 40)) more)"
  fi
  cp "$fresh/$name" "$pinned"
}

# A README picture in docs/ from a fresh one, when their pixels differ: the
# stored file is recompressed, so its bytes alone say nothing.
install_picture() {
  local made=$1 pinned=$2 differ
  if [ ! -s "$made" ]; then
    echo "  $pinned: not made; see ${3:-the log above}" >&2
    exit 1
  fi
  differ=$(compare -metric AE "$made" "$pinned" null: 2>&1 || true)
  if [ "$differ" = 0 ]; then
    echo "  $pinned: unchanged"
    return
  fi
  convert "$made" -strip -define png:compression-level=9 "$pinned"
  echo "  $pinned: changed (${differ:-every} pixels)"
}

# The README's pictures: the screen test's frames of the native build
# (in $fresh after its screen stage) and the contact sheet of the art.
install_pictures() {
  local picture
  for picture in title upgrade play; do install_picture "$fresh/$picture.png" "docs/$picture.png" "$fresh.log"; done
  "${folder[native]}/zorvantike-contact-sheet" "$work/contact_sheet.png" >"$work/contact_sheet.log" 2>&1 || true
  install_picture "$work/contact_sheet.png" docs/contact_sheet.png "$work/contact_sheet.log"
}

if [ "$only" = pictures ]; then
  echo "== the README's pictures, on ${title[native]}"
  write_tables native window_tests "$screen_filter" || exit 1
  install_pictures
  exit 0
fi

echo "== replay: rows and frame marks, on ${title[native]}"
write_tables native game_tests "$replay_filter" || exit 1
install_table replay_stages.inc tests/game/replay_stages.inc
install_table replay_frames.inc tests/game/replay_frames.inc summarise_marks

echo "== sound table, on ${title[native]}"
write_tables native sound_tests "$sound_filter" || exit 1
install_table sound_table.inc tests/sound/sound_table.inc
install_table preset_values.inc tests/sound/preset_values.inc

# Each leg rebuilds with the columns of the legs before it, and keeps them.
unbuilt=()
for leg in "${legs[@]}"; do
  echo "== screen checksums, column $leg (${title[$leg]})"
  if ! write_tables "$leg" window_tests "$screen_filter"; then
    [ "$leg" = native ] && exit 1
    echo "  not written: the build cannot be made; its column stays as it was"
    unbuilt+=("$leg")
    continue
  fi
  install_table screen_pixels.inc tests/window/screen_pixels.inc summarise_screens
  if [ "$leg" = native ]; then
    echo "== the README's pictures, on ${title[native]}"
    install_pictures
  fi
done

echo "== every build against the tables as they are now"
disagree=()
for leg in "${legs[@]}"; do
  [[ " ${unbuilt[*]} " == *" $leg "* ]] && continue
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
      { grep -A4 'Failure$' "$log" || true; } | sed -n '1,30s/^/    /p'
      disagree+=("$leg $program")
    fi
  done
done

status=0
if [ ${#unbuilt[@]} -ne 0 ]; then
  echo "make goldens: these builds cannot be made, so their columns of tests/window/screen_pixels.inc" >&2
  echo "were not written and they were not checked:" >&2
  for leg in "${unbuilt[@]}"; do echo "  $leg (${title[$leg]}): see $work/$leg-build.log" >&2; done
  status=1
fi
if [ ${#disagree[@]} -ne 0 ]; then
  echo "make goldens: the tables are written from the native build, but these disagree with them:" >&2
  printf '  %s\n' "${disagree[@]}" >&2
  echo "a row that differs between builds is a fault to find first" >&2
  status=1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "make goldens: every pinned table written; review the changes above and name them in the commit"
