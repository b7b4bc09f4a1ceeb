#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# their own build folder (preset "fuzz"), plays every seed in fuzz/corpus once through CTest
# (FuzzReplay.<target>), then runs each target in turn, starting from its seeds.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds each, every target)
#
# Stops at the first finding with a non-zero status; the input that caused it is kept in
# build-fuzz/findings/<target>/ and becomes a regression test. Inputs the fuzzer found
# interesting stay in build-fuzz/corpus/<target>/ for the next run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${FUZZ_BUILD:-$here/build-fuzz}"

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(picture_collection_fuzzer wave_collection_fuzzer module_check_fuzzer
           high_score_file_fuzzer options_file_fuzzer input_script_fuzzer
           submission_round_trip_fuzzer result_decoder_fuzzer game_play_fuzzer)
fi

# The game played whole needs the generated game data: the plain build's.
export VELBRIX_FUZZ_DATA="${VELBRIX_FUZZ_DATA:-$here/build}"
if [[ " ${targets[*]} " == *" game_play_fuzzer "* ]] &&
   [ ! -f "$VELBRIX_FUZZ_DATA/Data/Res/Res1.dxg" ]; then
  "$here/scripts/setup.sh" "$here/build"
fi

cmake -S "$here" --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
replay=$(printf '%s|' "${targets[@]}")
ctest --test-dir "$build" --output-on-failure -R "^FuzzReplay\\.(${replay%|})\$"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/$target.log"
  mkdir -p "$corpus" "$findings"
  dict=()
  [ -f "$here/fuzz/$target.dict" ] && dict=("-dict=$here/fuzz/$target.dict")
  echo "fuzz: $target for $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
      "$corpus" "$here/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz: $target found a fault; the input is in $findings/"
    exit 1
  fi
  # The fuzzer's closing figures: executions, speed, coverage, corpus and memory.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
  echo "fuzz: $target: $runs runs, $speed/s, coverage $cov edges, $ft features," \
       "corpus $corp, peak memory $rss MB, no finding"
done
