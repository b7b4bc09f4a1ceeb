#!/usr/bin/env bash
# Sets everything up (packages, build, game data) and starts the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
cd "$here/build"
exec ./velbrix
