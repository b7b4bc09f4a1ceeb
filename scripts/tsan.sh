#!/usr/bin/env bash
# Builds the tests that run code on more than one thread (the SDL sound device with the music
# player filling the mixer from the audio thread, and the picture collections decoded side by
# side) with clang and ThreadSanitizer in their own build folder (preset "tsan"), and runs them.
# Any data race fails the run. Only those tests and what they link are built.
#
# Usage: scripts/tsan.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TSAN_BUILD:-$here/build-tsan}"

cmake -S "$here" --preset tsan -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target velbrix_thread_tests

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
