#!/usr/bin/env bash
# Installs only what building and running the game needs (skipping packages already present),
# builds the game and its data in Release (build-play/, no tests or benchmarks) and starts it
# there. Arguments go to the game, for example --fullscreen.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
install_missing "${play_packages[@]}"
cmake -S "$here" --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
# Games played before in the developers' build folder kept their high scores, options and
# settings there: they come along the first time, never over files already here.
if [ -d "$here/build/Data/Save" ] && [ ! -e "$here/build-play/Data/Save/hs" ]; then
  mkdir -p "$here/build-play/Data/Save"
  cp -n "$here/build/Data/Save/"* "$here/build-play/Data/Save/" 2>/dev/null || true
fi
cd "$here/build-play"
exec ./velbrix "$@"
