#!/usr/bin/env bash
# Sets everything up (packages, build, game data) and runs the whole test suite.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
install_missing "${optional_test_packages[@]}" ||
  echo "test.sh: could not install ${optional_test_packages[*]}; their tests are skipped"
"$here/scripts/setup.sh" "$here/build"
cd "$here/build"
ctest --output-on-failure -j "$(nproc)"
