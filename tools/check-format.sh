#!/usr/bin/env bash
# Checks that every C++ source and header is formatted as the project's .clang-format says, and names
# each file that is not. Usage: tools/check-format.sh [--fix]   (--fix formats those files in place)
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing (tools/setup.sh test installs it)" >&2
  exit 2
fi
fix=false
case "${1-}" in
  "") ;;
  --fix) fix=true ;;
  *) echo "check-format: unknown argument '$1' (only --fix)" >&2; exit 2 ;;
esac
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find engine game tests bench examples tools -name '*.cpp' -o -name '*.h' | sort)
fi
# One run over all files; each violation is reported as "file:line:column: error: ...".
status=0
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ "${#unformatted[@]}" -eq 0 ]; then
  # clang-format failed for another reason (a style it cannot read, a file it cannot open).
  printf '%s\n' "$report" >&2
  exit 2
fi
if [ "${#unformatted[@]}" -eq 0 ]; then
  echo "check-format: ${#files[@]} files formatted"
  exit 0
fi
if $fix; then
  clang-format -i "${unformatted[@]}"
  printf 'check-format: formatted %s\n' "${unformatted[@]}"
  exit 0
fi
printf 'check-format: not formatted: %s\n' "${unformatted[@]}" >&2
echo "check-format: run tools/check-format.sh --fix (or clang-format -i on them)" >&2
exit 1
