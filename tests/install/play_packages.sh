#!/usr/bin/env bash
# A player's set-up installs what building and running the game needs and nothing that only the
# tests, the checks, the benchmarks or fuzzing use; and it builds without them.
set -euo pipefail
source="$(cd "${1:?source folder}" && pwd)"
# shellcheck source=scripts/packages.sh
. "$source/scripts/packages.sh"

status=0
for p in "${play_packages[@]}"; do
  case "$p" in
    *gtest* | *gmock* | *benchmark* | clang* | *clang-rt* | llvm* | valgrind | xvfb | xauth | \
      xdotool | strace | hyperfine | time | desktop-file-utils | appstream | dpkg-dev | git | \
      *httplib* | *sqlite* | *pqxx* | postgresql* | chromium* | wrk | *sdl2-ttf* | *sdl2-image*)
      echo "FAIL: the player's set-up installs $p, which only the tests or the tools need"
      status=1
      ;;
  esac
done
# What the game links and its data generator draws with are there.
for p in libsdl2-dev libopenmpt-dev libcurl4-openssl-dev \
  libcairo2-dev libpng-dev libfontconfig-dev libfreetype-dev fonts-liberation2 fonts-dseg cmake; do
  printf '%s\n' "${play_packages[@]}" | grep -qx "$p" || {
    echo "FAIL: the player's set-up lacks $p"
    status=1
  }
done
# scripts/play.sh installs the player's list alone and builds with the "play" preset, which
# leaves out the tests, the benchmarks and the score server (fuzzing is off unless asked for).
grep -q 'install_missing "${play_packages\[@\]}"$' "$source/scripts/play.sh" ||
  { echo "FAIL: play.sh does not install the player's list alone"; status=1; }
grep -q -- '--preset play' "$source/scripts/play.sh" || { echo "FAIL: play.sh's preset"; status=1; }
preset=$(awk '/"name": "play"/,/^    }/' "$source/CMakePresets.json")
for setting in '"VELBRIX_BUILD_TESTS": "OFF"' '"VELBRIX_BUILD_BENCH": "OFF"' \
  '"VELBRIX_BUILD_SERVER": "OFF"' \
  '"CMAKE_BUILD_TYPE": "Release"'; do
  grep -qF "$setting" <<<"$preset" || { echo "FAIL: the play preset lacks $setting"; status=1; }
done
grep -qF '"VELBRIX_FUZZ": "OFF"' <(awk '/"name": "base"/,/^    }/' "$source/CMakePresets.json") ||
  { echo "FAIL: fuzzing is not off in the base preset"; status=1; }
[ "$status" -eq 0 ] && echo "the player's set-up holds only what the game needs"
exit "$status"
