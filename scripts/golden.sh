#!/usr/bin/env bash
# Regenerates the kept whole-game traces and pictures in tests/golden after a change that alters
# the game on purpose; the commit that carries them says why they changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
cd "$here/build"
VELBRIX_UPDATE_GOLDEN=1 ctest --output-on-failure -R Golden
git -C "$here" status --short tests/golden
