#!/usr/bin/env bash
# The soak: real key strokes to the real zumvo binary on a private X server, with the game's resident
# memory (RSS) sampled as it goes. Arrows in random bursts, Escape for a new board now and then (and
# Space, which restarts a board that has no move left). Prints one "strokes rss_kb" line per sample and
# then the summary; fails when the game dies, ignores the end request, or its memory after the warm-up
# grows by more than ZUMVO_SOAK_MAX_GROWTH_KB (default 4096).
# Usage: bench/soak/soak.sh [zumvo binary] [strokes]   (defaults: build/game/zumvo, 20000)
# Needs Xvfb and xdotool (tools/setup.sh test). ZUMVO_PRESENT chooses the present path as in the game.
set -euo pipefail
cd "$(dirname "$0")/../.."
binary="${1:-build/game/zumvo}"
strokes="${2:-20000}"
max_growth_kb="${ZUMVO_SOAK_MAX_GROWTH_KB:-4096}"
burst=100
warm_up=1000
key_delay_ms=10

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is not installed (tools/setup.sh test)" >&2; exit 2; }
done
[ -x "$binary" ] || { echo "soak: no game binary at $binary" >&2; exit 2; }
binary="$(realpath "$binary")"

scratch="$(mktemp -d)"
server_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 800x800x24 3>"$scratch/display" 2>/dev/null &
server_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "soak: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# In a scratch folder: the game's sounds are unpacked below its working directory.
(cd "$scratch" && exec "$binary") &
game_pid=$!
window="$(xdotool search --sync --onlyvisible --name '^Zumvo$' | head -n1)"
xdotool windowfocus --sync "$window" 2>/dev/null || true

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status"; }

arrows=(Left Right Up Down)
sent=0
warm_rss=""
peak_rss=0
started=$(date +%s)
while [ "$sent" -lt "$strokes" ]; do
  keys=()
  for _ in $(seq "$burst"); do keys+=("${arrows[RANDOM % 4]}"); done
  if [ $((sent % 1000)) -eq 0 ]; then keys+=(space Escape); fi
  xdotool key --delay "$key_delay_ms" "${keys[@]}"
  sent=$((sent + ${#keys[@]}))
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "soak: the game died after $sent strokes" >&2
    game_pid=""
    exit 1
  fi
  rss="$(rss_kb)"
  echo "$sent $rss"
  if [ -z "$warm_rss" ] && [ "$sent" -ge "$warm_up" ]; then warm_rss="$rss"; fi
  [ "$rss" -gt "$peak_rss" ] && peak_rss="$rss"
done
final_rss="$(rss_kb)"
seconds=$(($(date +%s) - started))

kill -TERM "$game_pid"
code=0
wait "$game_pid" || code=$?
game_pid=""

growth=$((final_rss - warm_rss))
echo "soak: $sent strokes in ${seconds} s; RSS after ${warm_up}: ${warm_rss} kB, peak ${peak_rss} kB," \
  "final ${final_rss} kB (growth ${growth} kB); exit code ${code} after SIGTERM"
if [ "$code" -ne 0 ]; then echo "soak: the game did not end in order" >&2; exit 1; fi
if [ "$growth" -gt "$max_growth_kb" ]; then echo "soak: memory grew by ${growth} kB" >&2; exit 1; fi
