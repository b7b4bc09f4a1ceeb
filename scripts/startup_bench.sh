#!/usr/bin/env bash
# Times the game's launch to its first presented menu frame against a floor, side by side in one
# run, and breaks the launch down. The game is the real program on SDL's dummy video and audio
# drivers, ended the moment its first frame is presented (VELBRIX_EXIT_AT_FIRST_FRAME); the
# floor is a program that reads the same data files (all of Data/Res and Data/Music) and exits.
# They take turns launch after launch, so that other work on the machine slows them alike; the
# breakdown comes from the game's own start-up marks (VELBRIX_STARTUP_TRACE), the median of each
# step over several launches.
#
# Usage: scripts/startup_bench.sh BUILD-DIR [OUTPUT.md]
# The build folder holds a Release build with the benchmarks (scripts/bench.sh makes one) and
# its generated data. STARTUP_RUNS (default 40) sets the launches timed for each program.
# STARTUP_BASELINE names the folder of another build's velbrix (an earlier commit's, say): it is
# timed and broken down in the same run, as "before", on its own build's data when the folder
# has a Data folder.
set -euo pipefail
build="$(cd "${1:?usage: scripts/startup_bench.sh BUILD-DIR [OUTPUT.md]}" && pwd)"
output="${2:-/dev/stdout}"
runs="${STARTUP_RUNS:-40}"

for program in velbrix velbrix-run bench/velbrix_read_floor; do
  if [ ! -x "$build/$program" ]; then
    echo "startup_bench: $build/$program is missing; build the benchmarks first" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A working folder of the runs' own: the generated data linked in, an empty Data/Save.
mkdir -p "$work/game/Data/Save"
ln -s "$build/Data/Res" "$work/game/Data/Res"
ln -s "$build/Data/Music" "$work/game/Data/Music"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
game=("$build/velbrix" --data "$work/game")
floor=("$build/bench/velbrix_read_floor" "$work/game")
runner=("$build/velbrix-run" --data "$work/game" --frames 1)

baseline=()
if [ -n "${STARTUP_BASELINE:-}" ]; then
  # The baseline reads its own build's data when it has some, this build's otherwise.
  other="$(cd "$STARTUP_BASELINE" && pwd)"
  baseline_data="$build/Data"
  [ -d "$other/Data/Res" ] && baseline_data="$other/Data"
  mkdir -p "$work/before/Data/Save"
  ln -s "$baseline_data/Res" "$work/before/Data/Res"
  ln -s "$baseline_data/Music" "$work/before/Data/Music"
  baseline=("$other/velbrix" --data "$work/before")
fi

echo "== Start-up: the floor, the game to its first frame, the headless runner" >&2
# The programs take turns, round after round, so that a machine busy with other work slows
# them alike; each launch is timed from the shell (bash's clock, to the microsecond).
names=(floor game runner)
[ "${#baseline[@]}" -gt 0 ] && names=(floor before game runner)
launch() {
  case "$1" in
    floor) "${floor[@]}" ;;
    before) VELBRIX_EXIT_AT_FIRST_FRAME=1 "${baseline[@]}" ;;
    game) VELBRIX_EXIT_AT_FIRST_FRAME=1 "${game[@]}" ;;
    runner) "${runner[@]}" ;;
  esac >/dev/null 2>&1
}
for ((round = -3; round < runs; round++)); do  # three rounds of warming up first
  for name in "${names[@]}"; do
    start="$EPOCHREALTIME"
    launch "$name" || { echo "startup_bench: $name failed" >&2; exit 1; }
    end="$EPOCHREALTIME"
    [ "$round" -ge 0 ] && echo "$name $start $end"
  done
done | awk '{ printf "%s %.3f\n", $1, ($3 - $2) * 1000 }' > "$work/times.txt"

# The median and the mean of one program's launches, in milliseconds.
figure() {
  awk -v name="$1" '$1 == name { print $2 }' "$work/times.txt" | sort -g | awk -v what="$2" '
    { v[NR] = $1; sum += $1 }
    END {
      if (what == "mean") printf "%.1f", sum / NR
      else printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    }'
}
floor_ms="$(figure floor median)"
game_ms="$(figure game median)"
game_mean_ms="$(figure game mean)"
runner_ms="$(figure runner median)"
ratio="$(awk -v a="$game_ms" -v b="$floor_ms" 'BEGIN { printf "%.1f", a / b }')"
verdict() { awk -v v="$1" -v goal="$2" 'BEGIN { print (v <= goal) ? "yes" : "**no**" }'; }

echo "== Start-up: where the time goes" >&2
# The marks of 15 launches of a game, one line each: launch, milliseconds since the entry into
# main, mark.
marks() {
  for ((i = 0; i < 15; i++)); do
    VELBRIX_STARTUP_TRACE=1 VELBRIX_EXIT_AT_FIRST_FRAME=1 "$@" 2>&1 >/dev/null |
      sed -n 's/^startup: *\([0-9.]*\) ms *(+ *[0-9.]*) *\(.*\)$/\1\t\2/p' |
      awk -v run="$i" -F'\t' '{ print run "\t" $1 "\t" $2 }'
  done
}
# Each mark at the median of its times, in the order of those medians, and the step from the
# one before. Marks made on other threads come where they fall; one that only some launches
# reach before the first frame says in how many.
steps() {
  awk -F'\t' '
  { n[$3]++; v[$3, n[$3]] = $2; if ($1 + 1 > runs) runs = $1 + 1 }
  END {
    for (name in n) {
      count = n[name]
      for (i = 1; i <= count; i++) sorted[i] = v[name, i]
      for (i = 2; i <= count; i++) {
        x = sorted[i]; j = i - 1
        while (j >= 1 && sorted[j] > x) { sorted[j + 1] = sorted[j]; j-- }
        sorted[j + 1] = x
      }
      median = count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
      printf "%.3f\t%d\t%d\t%s\n", median, count, runs, name
    }
  }' | sort -t$'\t' -k1,1g | awk -F'\t' '
  {
    note = $2 < $3 ? sprintf(" (in %d of %d launches)", $2, $3) : ""
    printf "| %s%s | %.2f ms | %.2f ms |\n", $4, note, $1, $1 - last
    last = $1
  }'
}
marks "${game[@]}" | steps > "$work/steps.md"
[ "${#baseline[@]}" -gt 0 ] && marks "${baseline[@]}" | steps > "$work/before-steps.md"

{
  echo "### Start-up: launch to the first menu frame"
  echo
  echo "| Program | Median | Ratio to the floor | Goal | Met |"
  echo "|---|---|---|---|---|"
  echo "| floor: reads Data/Res and Data/Music, exits | $floor_ms ms | 1 | | |"
  if [ "${#baseline[@]}" -gt 0 ]; then
    before_ms="$(figure before median)"
    echo "| before: the baseline build's game, the same way | $before_ms ms |" \
      "$(awk -v a="$before_ms" -v b="$floor_ms" 'BEGIN { printf "%.1f", a / b }') | | |"
  fi
  echo "| the game to its first presented menu frame (dummy video and audio; mean" \
    "$game_mean_ms ms) | $game_ms ms | $ratio | ≤ 60 ms | $(verdict "$game_ms" 60) |"
  echo "| the headless runner, one frame and its shutdown (\`velbrix-run --frames 1\`) |" \
    "$runner_ms ms | $(awk -v a="$runner_ms" -v b="$floor_ms" 'BEGIN { printf "%.1f", a / b }') |" \
    "| |"
  echo
  echo "Where the game's launch goes (each mark at its median time over 15 launches, from the"
  echo "entry into main, and the step from the mark before it; loading the program and its"
  echo "libraries comes before the entry into main):"
  echo
  echo "| Mark | At | Step |"
  echo "|---|---|---|"
  cat "$work/steps.md"
  echo
  if [ "${#baseline[@]}" -gt 0 ]; then
    echo "The baseline build's launch, the same way:"
    echo
    echo "| Mark | At | Step |"
    echo "|---|---|---|"
    cat "$work/before-steps.md"
    echo
  fi
} > "$output"
[ "$output" = /dev/stdout ] || cat "$output"
