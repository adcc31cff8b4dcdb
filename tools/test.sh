#!/usr/bin/env bash
# Installs what is missing, checks the formatting (tools/check-format.sh), builds everything with the
# stricter warnings (ZUMVO_EXTRA_WARNINGS) as errors, and runs every test; then the
# same suite in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan), and the suites
# that run threads (label `threads`, built alone) in a ThreadSanitizer build (build-tsan). The
# sanitizer builds leave out the benchmarks and the fuzz runs (the plain pass makes those in a
# sanitized clang build of their own).
# Usage: tools/test.sh [extra cmake arguments]   e.g. -DZUMVO_SANITIZE=address -B build-asan
#   With arguments, only that one build is made and tested.
#   ZUMVO_TEST_SANITIZERS=0 tools/test.sh   the plain build alone, for quick local iteration.
set -euo pipefail
cd "$(dirname "$0")/.."
# No program of the suite outlives it, whatever becomes of CTest.
. tools/suite-processes.sh
tools/setup.sh
tools/check-format.sh
jobs="$(nproc)"

# build_and_test <build dir> <ctest arguments...> -- <cmake arguments...>
# Builds everything, or only the target in $build_target.
build_target=""
build_and_test() {
  local build_dir="$1"
  shift
  local ctest_args=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do ctest_args+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  echo "test: building $build_dir"
  cmake -S . -B "$build_dir" -DZUMVO_WERROR=ON -DZUMVO_EXTRA_WARNINGS=ON "$@"
  cmake --build "$build_dir" -j"$jobs" ${build_target:+--target "$build_target"}
  echo "test: testing $build_dir"
  suite_ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure "${ctest_args[@]+"${ctest_args[@]}"}"
}

if [ "$#" -gt 0 ]; then
  build_dir=build
  args=()
  while [ "$#" -gt 0 ]; do
    case "$1" in
      -B) build_dir="$2"; shift 2 ;;
      *) args+=("$1"); shift ;;
    esac
  done
  build_and_test "$build_dir" -- "${args[@]+"${args[@]}"}"
  exit 0
fi

build_and_test build
if [ "${ZUMVO_TEST_SANITIZERS:-1}" = "0" ]; then
  echo "test: sanitizer passes skipped (ZUMVO_TEST_SANITIZERS=0)"
  exit 0
fi
sanitizer_excludes=fuzz
# Unoptimised: they compile much faster, and the suite's time is in its waits, not in our code.
build_and_test build-asan -LE "$sanitizer_excludes" -- -DCMAKE_BUILD_TYPE=Debug -DZUMVO_SANITIZE=address -DZUMVO_BUILD_BENCH=OFF
# The label is given per directory: a suite there without THREADS is not built and its placeholder
# is left out.
build_target=zumvo_thread_tests build_and_test build-tsan -L threads -LE "$sanitizer_excludes" -E '_NOT_BUILT$' -- \
  -DCMAKE_BUILD_TYPE=Debug -DZUMVO_SANITIZE=thread -DZUMVO_BUILD_BENCH=OFF -DZUMVO_BUILD_EXAMPLES=OFF
