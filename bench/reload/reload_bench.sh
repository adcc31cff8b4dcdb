#!/bin/sh
# Live reload, measured as whole programs (run by hand, not by ctest):
#   bench/reload/reload_bench.sh [build folder] [swaps] [frames]
# 1. Swap latency: zumvo-run runs a test game library headless at the display's pace (60 Hz, wall
#    clock); the library is replaced `swaps` times, alternating two builds, and the host's own line
#    "the new code drew its first frame N ms after ... was replaced" gives, per swap, the time from the
#    file's replacement to the first frame the new code drew. Prints the median and the largest.
# 2. Frame cost: the reload example headless on a fixed step for `frames` frames, as an ordinary
#    program and through zumvo-run, five runs each; prints the median processor seconds per 1000 frames.
set -eu
build=${1:-build}
swaps=${2:-20}
frames=${3:-5000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cp "$build/tests/reload/libzumvo_reload_probe_red.so" "$work/libprobe.so"
env -u DISPLAY ZUMVO_HEADLESS=1 "$build/tools/run/zumvo-run" "$work/libprobe.so" > "$work/host.txt" 2>&1 &
host=$!
until grep -q 'begin' "$work/host.txt"; do sleep 0.01; done # the first build runs
i=0
while [ "$i" -lt "$swaps" ]; do
    i=$((i + 1))
    if [ $((i % 2)) -eq 1 ]; then colour=blue; else colour=red; fi
    cp "$build/tests/reload/libzumvo_reload_probe_$colour.so" "$work/next.so"
    mv "$work/next.so" "$work/libprobe.so"
    # The next replacement only after this one's first frame: a swap is waited for, not slept through.
    until [ "$(grep -c 'drew its first frame' "$work/host.txt")" -ge "$i" ]; do
        kill -0 "$host" 2> /dev/null || { cat "$work/host.txt"; exit 1; }
        sleep 0.01
    done
done
kill -TERM "$host"
wait "$host" || true
grep 'drew its first frame' "$work/host.txt" | sed 's/.*frame \([0-9.]*\) ms.*/\1/' > "$work/swaps.txt"
echo "swap, file replaced to first new frame: median $(median < "$work/swaps.txt") ms," \
     "largest $(sort -n "$work/swaps.txt" | tail -1) ms over $swaps swaps"

cpu() { # processor seconds of one headless fixed-step run
    /usr/bin/time -f '%U %S' -o "$work/time.txt" env -u DISPLAY ZUMVO_HEADLESS=1 ZUMVO_FIXED_STEP=0.016667 \
        ZUMVO_FRAMES="$frames" "$@" > /dev/null 2>&1
    awk '{ print $1 + $2 }' "$work/time.txt"
}
for run in 1 2 3 4 5; do cpu "$build/examples/reload/example_reload_program"; done | median > "$work/program.txt"
for run in 1 2 3 4 5; do cpu "$build/tools/run/zumvo-run" "$build/examples/reload/libexample_reload.so"; done |
    median > "$work/hosted.txt"
awk -v p="$(cat "$work/program.txt")" -v h="$(cat "$work/hosted.txt")" -v n="$frames" 'BEGIN {
    printf "frame cost, median of 5 runs of %d frames: program %.3f ms, through zumvo-run %.3f ms of processor time\n",
           n, p * 1000 / n, h * 1000 / n }'
