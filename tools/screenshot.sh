#!/usr/bin/env bash
# Makes docs/zumvo.png, the README's picture of the game: the real zumvo in an X server of its own,
# a few moves played, the window captured.
# Usage: tools/screenshot.sh [path to the zumvo binary] [output png]
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/game/zumvo}"
output="${2:-docs/zumvo.png}"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (tools/setup.sh test)" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "screenshot: no program at $binary (build the zumvo target)" >&2; exit 1; }

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
game=""
cleanup() {
  # The game first, and to its end, so it never sees its X server go away.
  if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; fi
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

ZUMVO_MESSAGES=stderr "$binary" &
game=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Zumvo$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: the Zumvo window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# A few moves, so the board shows tiles of several values; each key is held past a keyboard poll.
for key in Left Up Right Down Left Up Left Down Right Up Left Up; do
  xdotool keydown "$key"; sleep 0.08; xdotool keyup "$key"; sleep 0.1
done
sleep 0.5
import -window "$window" "png:$output"
echo "screenshot: wrote $output"
