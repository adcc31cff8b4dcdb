#!/usr/bin/env bash
# Runs the heavy-frame scenes one after another in a private X server (Xvfb) and prints one line per
# scene; then measures each further program given (the puzzle, the examples) from outside.
# Usage: bench/scenes/run_scenes.sh <build dir> [program to measure]... ; SECONDS_PER_RUN=10 by default.
# Peer programs can be run the same way beside them: each scene is 1280 x 720 (or 1920 x 1080) at 60 fps.
set -euo pipefail
build=${1:?build directory}
shift
seconds=${SECONDS_PER_RUN:-10}
scene="$build/bench/scenes/zumvo_scene"

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display"

run() { "$scene" --seconds "$seconds" "$@"; }
run --scene sprites --count 1000
run --scene sprites --count 10000
run --scene shapes --count 1000
run --scene shapes --count 5000
run --scene shapes --count 1000 --smooth
run --scene shapes --count 5000 --smooth
run --scene labels --count 500
run --scene sprites --count 1000 --size 1920x1080

# Processor seconds per second of a program that does not measure itself: its user and system time
# from /proc over the run, after one second of warm-up.
for other in "$@"; do
    "$other" >/dev/null 2>&1 &
    pid=$!
    sleep 1
    ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v name="$(basename "$other")" -v a="$after" -v b="$before" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "program=%s cpu_s_per_s=%.3f\n", name, (a - b) / hz / s }'
done
