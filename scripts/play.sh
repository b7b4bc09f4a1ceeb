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
cd "$here/build-play"
exec ./velbrix "$@"
