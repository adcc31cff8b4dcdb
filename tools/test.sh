#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with the stricter warnings as
# errors, and runs every test.
# Usage: tools/test.sh [extra cmake arguments]   e.g. -DZUMVO_SANITIZE=address -B build-asan
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/check-format.sh
build_dir=build
args=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -B) build_dir="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
cmake -S . -B "$build_dir" -DZUMVO_WERROR=ON -DZUMVO_EXTRA_WARNINGS=ON "${args[@]+"${args[@]}"}"
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" -j"$(nproc)" --output-on-failure
