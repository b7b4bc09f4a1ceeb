#!/usr/bin/env bash
# The source checks.
#
# Usage: scripts/lint.sh format [--fix]   lists the files of src/, tools/, tests/, bench/ and
#                                          fuzz/ that differ from clang-format, and fails if any
#                                          does; --fix formats them in place
#        scripts/lint.sh tidy [BUILD]      clang-tidy (.clang-tidy) over src/ and tools/, from
#                                          the compile database of BUILD (default build/); any
#                                          finding fails
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "$@"
  else
    find "$@" -type f
  fi | grep -E '\.(cpp|h)$' | sort
}

check_format() {
  local fix="${1:-}" differ=()
  while IFS= read -r file; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
      differ+=("$file")
      [ "$fix" = "--fix" ] && clang-format -i --style=file "$file"
    fi
  done < <(sources src tools tests bench fuzz server)
  if [ "${#differ[@]}" -eq 0 ]; then
    echo "format: every file is as clang-format writes it"
    return 0
  fi
  if [ "$fix" = "--fix" ]; then
    printf 'format: formatted %s\n' "${differ[@]}"
    return 0
  fi
  echo "format: these files differ from clang-format (scripts/lint.sh format --fix formats them):"
  printf '  %s\n' "${differ[@]}"
  return 1
}

check_tidy() {
  local build="${1:-$here/build}"
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: $build has no compile_commands.json; configure it first (scripts/setup.sh)"
    return 1
  fi
  # The files of src/, tools/ and server/ in the database; headers are checked through them.
  run-clang-tidy -p "$build" -j "$(nproc)" -quiet "^$here/(src|tools|server)/" 2>&1 |
    { grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true; }
  echo "tidy: no finding"
}

case "${1:-}" in
  format) check_format "${2:-}" ;;
  tidy) check_tidy "${2:-}" ;;
  *)
    echo "usage: scripts/lint.sh format [--fix] | tidy [BUILD]" >&2
    exit 2
    ;;
esac
