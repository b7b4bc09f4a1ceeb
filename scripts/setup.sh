#!/usr/bin/env bash
# Installs what the game and its tests need (skipping packages already present), configures
# and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
# PRESET names the configuration in CMakePresets.json: "default", or "ci" (warnings as errors)
# when CI is set; the build folder given here takes the place of the preset's.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
install_missing "${play_packages[@]}" "${test_packages[@]}"

if [ -n "${CI:-}" ]; then
  preset="${PRESET:-ci}"
else
  preset="${PRESET:-default}"
fi
cmake -S "$here" --preset "$preset" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
