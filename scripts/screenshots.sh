#!/usr/bin/env bash
# Takes the README's and the metainfo's pictures with the runner, from
# docs/screenshots/shots.script: the main menu, a race and the high-score table.
# Usage: scripts/screenshots.sh [BUILD-DIR] [OUT-DIR]   (build/ and docs/screenshots/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
out="$(mkdir -p "${2:-$here/docs/screenshots}" && cd "${2:-$here/docs/screenshots}" && pwd)"

# A data folder of its own, so that the player's saves are not touched and the table is new.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data"
ln -s "$build/Data/Res" "$work/Data/Res"
ln -s "$build/Data/Music" "$work/Data/Music"
"$build/velbrix-run" --data "$work" --seed 0 --fps 25 --frames "${FRAMES:-10800}" \
  --input "$here/docs/screenshots/shots.script" --score-server http://127.0.0.1:9 \
  --shot "${MENU_FRAME:-199}:$out/menu.png" --shot "${RACE_FRAME:-4400}:$out/race.png" \
  --shot "${TABLE_FRAME:-10790}:$out/high-scores.png" >/dev/null
ls "$out"/*.png
