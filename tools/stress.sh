#!/usr/bin/env bash
# Runs the xvfb and headless labels of a build again and again while a load generator keeps every
# processor busy, and prints how often each test failed. A test that fails here fails somewhere in CI.
# Usage: tools/stress.sh [rounds] [build dir]        e.g. tools/stress.sh 5 build-asan
#   Defaults: 5 rounds, build. The build must be made already. Pin the whole run to some processors
#   with taskset (taskset -c 2-7 tools/stress.sh): the load then keeps just those busy.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
build_dir="${2:-build}"
[ -f "$build_dir/CTestTestfile.cmake" ] || { echo "stress: $build_dir is not a build" >&2; exit 2; }
. tools/suite-processes.sh

# One endless busy loop per processor this script may run on, at the tests' own priority: each
# program of the tests gets about half a processor, as on a machine busy with other builds.
load=()
end_load() {
  [ "${#load[@]}" -gt 0 ] && kill "${load[@]}" 2>/dev/null
  load=()
  suite_end_processes
}
trap end_load EXIT
for _ in $(seq "$(nproc)"); do
  sh -c 'while :; do :; done' &
  load+=("$!")
done
echo "stress: $rounds rounds of the xvfb and headless labels in $build_dir, $(nproc) processors kept busy"

declare -A failures=()
log="$(mktemp)"
start="$(date +%s)"
for round in $(seq "$rounds"); do
  round_start="$(date +%s)"
  suite_ctest --test-dir "$build_dir" -L 'xvfb|headless' -j"$(nproc)" --output-on-failure >"$log" 2>&1 || true
  # CTest lists the failed tests as "<number> - <name> (<why>)" after this line.
  while IFS= read -r name; do
    failures["$name"]=$(( ${failures["$name"]:-0} + 1 ))
  done < <(sed -n '/The following tests FAILED:/,$p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p')
  summary="$(grep -E '^[0-9]+% tests passed' "$log" || echo 'no summary: CTest did not finish')"
  echo "stress: round $round: $summary ($(( $(date +%s) - round_start )) s)"
  if ! grep -q '^100% tests passed' "$log"; then
    cp "$log" "$build_dir/stress-round-$round.log"
    echo "stress:   its output is in $build_dir/stress-round-$round.log"
  fi
done
rm -f "$log"

echo "stress: failures per test over $rounds rounds ($(( $(date +%s) - start )) s):"
if [ "${#failures[@]}" -eq 0 ]; then
  echo "  none"
  exit 0
fi
for name in "${!failures[@]}"; do
  printf '  %3d of %d  %s\n' "${failures[$name]}" "$rounds" "$name"
done | sort -rn
exit 1
