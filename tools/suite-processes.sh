# Sourced by tools/test.sh and tools/stress.sh: the programs a test run starts carry a mark in their
# environment (ZUMVO_TEST_RUN, inherited by everything they start in turn), and whatever still carries
# it once the run is over is ended. The tests end their own programs; this catches what a killed runner
# or a test that was killed left behind, including daemons that left the tests' process groups.

suite_mark="${ZUMVO_TEST_RUN:-zumvo-$$-$(date +%s%N)}"

# The processes that carry this run's mark (this shell does not: only the runs it starts get it).
suite_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid="${environ#/proc/}"
    pid="${pid%/environ}"
    grep -qzx "ZUMVO_TEST_RUN=$suite_mark" "$environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

# SIGTERM to every marked process, SIGKILL to those still there after a grace of three seconds.
suite_end_processes() {
  local left
  left="$(suite_processes)"
  [ -z "$left" ] && return 0
  echo "test: ending $(echo "$left" | wc -l) program(s) the tests left behind:" >&2
  ps -o pid=,ppid=,args= -p "$(echo "$left" | paste -sd, -)" >&2 || true
  # shellcheck disable=SC2086
  kill -TERM $left 2>/dev/null || true
  for _ in $(seq 30); do
    left="$(suite_processes)"
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $left 2>/dev/null || true
}

# Runs ctest with the mark, then ends whatever of the run is left; ctest's exit status.
suite_ctest() {
  local status=0
  # In the background, so that a signal to this shell is acted on at once: its EXIT trap then ends
  # CTest (which carries the mark too) and everything the tests started.
  ZUMVO_TEST_RUN="$suite_mark" ctest "$@" &
  wait "$!" || status=$?
  suite_end_processes
  return "$status"
}

trap suite_end_processes EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
