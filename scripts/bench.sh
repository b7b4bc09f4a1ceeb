#!/usr/bin/env bash
# Builds the game and its benchmarks in Release and runs every benchmark: frames, blits against
# SDL's, text, start-up (in process, and the whole program against a floor with
# scripts/startup_bench.sh) and the peak memory of a 10,000-frame race (/usr/bin/time). Writes
# the tables, with the machine they ran on, into BENCHMARKS.md between its result markers, and
# keeps the raw figures in the build folder.
#
# Usage: scripts/bench.sh [build-dir]        (default: build-release)
# BENCH_REPETITIONS (default 5) and BENCH_MIN_TIME (seconds per run, default 0.3) tune the runs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(mkdir -p "${1:-$here/build-release}" && cd "${1:-$here/build-release}" && pwd)"
repetitions="${BENCH_REPETITIONS:-5}"
min_time="${BENCH_MIN_TIME:-0.3}"

PRESET=release "$here/scripts/setup.sh" "$build" -DVELBRIX_BUILD_BENCH=ON \
  -DVELBRIX_BUILD_TESTS=OFF

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A working folder of the runs' own: the generated data linked in, an empty Data/Save.
mkdir -p "$work/game/Data/Save"
ln -s "$build/Data/Res" "$work/game/Data/Res"
ln -s "$build/Data/Music" "$work/game/Data/Music"

echo "== Benchmarks: SDL's side of the comparisons"
VELBRIX_DATA_DIR="$build" "$build/bench/velbrix_sdl_bench" \
  --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
  --benchmark_out="$build/bench-sdl.json" --benchmark_out_format=json --save "$work/sdl.tsv"

echo "== Benchmarks: ours"
VELBRIX_DATA_DIR="$build" "$build/bench/velbrix_bench" \
  --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
  --benchmark_out="$build/bench.json" --benchmark_out_format=json --merge "$work/sdl.tsv" \
  --table "$work/tables.md"

echo "== Start-up: launch to the first presented menu frame, against a floor"
"$here/scripts/startup_bench.sh" "$build" "$work/startup.md"

echo "== Memory: a 10,000-frame race"
/usr/bin/time -v "$build/velbrix-run" --data "$work/game" --race 1 --frames 10000 \
  --input "$here/bench/race.script" 2> "$work/time.txt"
peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")"
peak_mb="$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }')"
race_s="$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time.txt")"

verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v < goal) ? "yes" : "**no**" }'; }

{
  echo "<!-- bench:begin -->"
  echo "Produced by \`scripts/bench.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC')," \
    "commit $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)," \
    "Release build, $repetitions repetitions (medians shown)."
  echo
  echo "Machine: $(nproc) cores," \
    "$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
    "$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory," \
    "$(uname -sr)."
  echo
  cat "$work/tables.md"
  cat "$work/startup.md"
  echo "### Memory, the whole program"
  echo
  echo "| Figure | Measured | Goal | Met |"
  echo "|---|---|---|---|"
  echo "| peak resident memory, 10,000-frame race (\`/usr/bin/time -v\`, ran $race_s) |" \
    "$peak_mb MB | < 100 MB | $(verdict "$peak_mb" 100) |"
  echo "<!-- bench:end -->"
} > "$work/results.md"
cp "$work/results.md" "$build/bench-results.md"

# The results replace what stands between the markers in BENCHMARKS.md.
doc="$here/BENCHMARKS.md"
if [ -f "$doc" ] && grep -q '^<!-- bench:begin -->$' "$doc" && grep -q '^<!-- bench:end -->$' "$doc"; then
  awk -v results="$work/results.md" '
    /^<!-- bench:begin -->$/ { while ((getline line < results) > 0) print line; skip = 1; next }
    /^<!-- bench:end -->$/ { skip = 0; next }
    !skip { print }' "$doc" > "$work/doc.md"
  cp "$work/doc.md" "$doc"
  echo "== Results written to $doc"
else
  echo "== $doc has no result markers; the results are in $build/bench-results.md"
fi
cat "$work/results.md"
