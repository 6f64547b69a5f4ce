#!/usr/bin/env bash
# Runs the fuzz programs of a fuzz build side by side for a time, each from
# its seed corpus, and fails when any of them reports a finding (a crash, a
# broken property, a sanitizer report, a leak, a slow input or too much
# memory).
#   tests/fuzz/run_fuzz.sh BUILD_DIR SECONDS [TARGET...]
# TARGET is preset_text, sound_chain, register_sound or entity_list (all
# four by default). Everything written lands in BUILD_DIR/fuzz/: the grown
# corpora in corpus/TARGET, each program's output in logs/TARGET.log and
# the inputs of findings (crash-*, leak-*, timeout-*, oom-*) in
# findings/TARGET/. The seed corpora in tests/fuzz/corpus are only read.
# With FUZZ_FRESH=1 all of that goes to BUILD_DIR/fuzz/check/ instead,
# emptied first: a bounded check starts from the seeds alone, takes the
# same time every time and leaves the long runs' corpora alone.
set -uo pipefail
build=$(realpath -m "${1:?usage: run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}")
seconds=${2:?usage: run_fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(preset_text sound_chain register_sound entity_list)
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
programs="$build/fuzz"
out="$programs"
if [ "${FUZZ_FRESH:-0}" = 1 ]; then
  out="$programs/check"
  rm -rf "$out"
fi

# Per program: the longest input and the time one input may take, with
# room for a loaded machine. A render of the longest sound with the most
# sub-samples, resampled to the device rate, takes about 25 s under the
# sanitizers on an idle machine; RegisterSound is capped at 4096 bytes
# because an image at an odd rate (1009 Hz, say) costs the resampler about
# 1 ms a byte here (5 s for 4096 bytes), a known slow path.
options() {
  case $1 in
    preset_text) echo "-max_len=512 -timeout=10" ;;
    sound_chain) echo "-max_len=98 -timeout=120" ;;
    register_sound) echo "-max_len=${FUZZ_REGISTER_MAX_LEN:-4096} -timeout=30" ;;
    entity_list) echo "-max_len=4096 -timeout=10" ;;
    *) return 1 ;;
  esac
}

symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_OPTIONS="detect_leaks=1${symbolizer:+:external_symbolizer_path=$symbolizer}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

declare -A pids
for t in "${targets[@]}"; do
  program="$programs/fuzz_$t"
  opts=$(options "$t") || { echo "run_fuzz.sh: no fuzz program $t" >&2; exit 2; }
  [ -x "$program" ] || { echo "run_fuzz.sh: $program is not built" >&2; exit 2; }
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  # shellcheck disable=SC2086  # the options are words
  (cd "$out" && exec "$program" $opts -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
     -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$seeds/$t") >"$out/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

passed=0
failed=0
for t in "${targets[@]}"; do
  wait "${pids[$t]}"
  status=$?
  log="$out/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "fuzz_$t: clean, ${runs:-?} runs, ${rate:-?} a second"
  else
    failed=$((failed + 1))
    echo "fuzz_$t: FINDING (exit $status) after ${runs:-?} runs; the input is in $out/findings/$t/, the report in $log:"
    grep -v '^#[0-9]' "$log" | tail -40 | sed 's/^/    /'
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
