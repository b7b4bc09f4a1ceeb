#!/usr/bin/env bash
# Fails when a folder of src/ includes a header from a folder on its own layer or above it: the
# layers only point down, so no two folders can depend on each other. A backend folder
# (platform/sdl, platform/headless) may include the platform's own interfaces.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here/src"

# The layers, from the bottom up.
declare -A layer=(
  [core]=0 [result_code]=0
  [platform]=1
  [media]=2 [records]=2 [online]=2
  [sprites]=3
  [road]=4
  [car]=5
  [content]=6
  [race]=7
  [screens]=8
  [shell]=9
  [main.cpp]=10
)

status=0
while IFS= read -r file; do
  top="${file%%/*}"
  from="${layer[$top]:-}"
  if [ -z "$from" ]; then
    echo "$file: the folder \"$top\" has no layer in scripts/check_layers.sh"
    status=1
    continue
  fi
  while IFS= read -r included; do
    to_folder="${included%%/*}"
    [ "$to_folder" = "$top" ] && continue
    to="${layer[$to_folder]:-}"
    [ -z "$to" ] && continue  # a system or library header
    if [ "$to" -ge "$from" ]; then
      echo "$file includes \"$included\": $to_folder is not below $top"
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
