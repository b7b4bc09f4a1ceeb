#!/usr/bin/env bash
# Installs what the game needs (skipping packages already present), configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
# PRESET names the configuration in CMakePresets.json: "default", or "ci" (warnings as errors)
# when CI is set; the build folder given here takes the place of the preset's.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libopenmpt-dev libcurl4-openssl-dev libcairo2-dev libfontconfig-dev libfreetype-dev
  fonts-liberation2 fonts-dseg
  clang libclang-rt-14-dev llvm clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine time strace
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ -n "${CI:-}" ]; then
  preset="${PRESET:-ci}"
else
  preset="${PRESET:-default}"
fi
cmake -S "$here" --preset "$preset" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
