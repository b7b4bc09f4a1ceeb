#!/usr/bin/env bash
# Builds the game, the runner and the tests with clang, AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, warnings as errors, in their own build folder (preset "sanitize"), lets the random player drive the whole
# game for a while there, then runs the whole test suite. Any report fails the run.
#
# Usage: scripts/sanitize.sh [FRAMES]     (frames of the random player, default 20000)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
frames="${1:-20000}"
build="${SANITIZE_BUILD:-$here/build-sanitize}"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan.supp"

# The pictures the generator draws follow the compiler's floating point, and the golden games
# hold the GCC build's: this clang build plays the plain build's game data.
data="${SANITIZE_DATA:-$here/build}"
[ -f "$data/Data/Res/Res1.dxg" ] || "$here/scripts/setup.sh" "$here/build"

PRESET=sanitize "$here/scripts/setup.sh" "$build"
mkdir -p "$build/Data"
for sub in Res Music; do
  rm -rf "${build:?}/Data/$sub"
  ln -s "$data/Data/$sub" "$build/Data/$sub"
done

# The random player in a working folder of its own: menus, races, dialogs and screens, the
# game started again whenever the player leaves it. The runner fails when sprites were left
# behind; the sanitizers fail it on any fault or leak.
soak="$build/soak"
rm -rf "$soak"
mkdir -p "$soak/Data"
ln -s "$build/Data/Res" "$soak/Data/Res"
ln -s "$build/Data/Music" "$soak/Data/Music"
"$build/velbrix-run" --data "$soak" --bot 1 --frames "$frames"

cd "$build"
ctest --output-on-failure -j "$(nproc)"
