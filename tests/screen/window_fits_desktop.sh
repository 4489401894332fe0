#!/usr/bin/env bash
# A mode larger than the desktop (VESA mode 4, 1280 x 1024, on a 1024 x 768
# display) opens a window shrunk to fit the desktop, aspect kept, instead of
# one whose menu bar and status line are off the screen; a mode that fits
# keeps its whole factor.
# Usage: window_fits_desktop.sh DEMO
set -euo pipefail
demo=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
demo=$1
# One start of the demo in the mode; prints the window's geometry.
geometry() {
  "$demo" VESA "$1" > /dev/null 2>&1 & pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^mavo$' | head -1)
  sleep 0.3
  xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
  xdotool key Escape
  wait "$pid" || true
}
echo "mode4 $(geometry 4)"
echo "mode0 $(geometry 0)"
SESSION
env -u MAVO_HEADLESS -u SDL_VIDEODRIVER -u MAVO_INPUT_SCRIPT \
  timeout 90 "$here/with_xvfb.sh" 1024x768 bash "$work/session.sh" "$demo" > "$work/out" 2>&1 ||
  { echo "the session under Xvfb failed"; cat "$work/out"; exit 1; }
# 1008 x 704 is the desktop less the room for a frame: 1280 x 1024 at 0.6875.
grep -q "^mode4 880x704$" "$work/out" || { echo "mode 4 is not shrunk to fit:"; cat "$work/out"; exit 1; }
# 640 x 400 fits once (twice would be 1280 x 800).
grep -q "^mode0 640x400$" "$work/out" || { echo "mode 0 lost its whole factor:"; cat "$work/out"; exit 1; }
echo "window fits the desktop"
