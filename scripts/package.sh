#!/usr/bin/env bash
# Builds the Debian package of the game (velbrix_VERSION_ARCH.deb) in build-package/: a
# Release build of the game and its data for /usr, installed and packed by CPack.
# Usage: scripts/package.sh [extra cmake args...]
# Then, as root: apt-get install ./build-package/velbrix_*.deb
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-package"
# shellcheck source=scripts/packages.sh
. "$here/scripts/packages.sh"
# dpkg-shlibdeps (dpkg-dev) finds the libraries the program needs.
install_missing "${play_packages[@]}" dpkg-dev
# The programs in /usr/games and the data in /usr/share/games, where Debian keeps its games.
cmake -S "$here" --preset play -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DVELBRIX_DATA_INSTALL_DIR=share/games/velbrix "$@" >/dev/null
cmake --build "$build" --target velbrix velbrix-run gamedata icons -j "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=("$build"/velbrix_*.deb)
dpkg-deb -I "${deb[0]}"
echo "${deb[0]}"
