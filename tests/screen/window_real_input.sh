#!/usr/bin/env bash
# The screen demo in a real window under Xvfb, driven by X input (xdotool)
# instead of a script: the window is the screen at the largest whole factor
# that fits (800 x 600 twice on a 2000 x 1700 display), pointer positions
# in the window map back to screen pixels, Print Screen writes a
# screenshot, Alt+Enter goes full screen.
# Usage: window_real_input.sh DEMO
set -euo pipefail
demo=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
demo=$1
work=$2
cd "$work"
wait_size() { # window id, width, height
    for _ in $(seq 100); do
        if xdotool getwindowgeometry "$1" | grep -q "Geometry: $2x$3"; then return 0; fi
        sleep 0.05
    done
    echo "the window never became $2 x $3"; xdotool getwindowgeometry "$1"; return 1
}
start() { # log
    "$demo" 2>"$1" & pid=$!
    wid=$(timeout 20 xdotool search --sync --name '^mavo$' | head -1)
    xdotool windowfocus --sync "$wid" 2>/dev/null
    wait_size "$wid" 1600 1200
}
# Asks the demo for a report (key W) until one more arrives: a key sent
# before the window has the keyboard is lost, not queued.
report() { # log
    local before
    before=$(grep -c "pointer at" "$1" || true)
    for _ in $(seq 40); do
        xdotool key w
        for _ in $(seq 10); do
            [ "$(grep -c "pointer at" "$1" || true)" -gt "$before" ] && return 0
            sleep 0.05
        done
    done
    echo "the demo does not answer"; return 1
}

# A window at twice the size: a pointer position and a screenshot.
start first.log
xdotool mousemove --window "$wid" 401 301
report first.log
for _ in $(seq 20); do
    [ -s mavo0000.png ] && break
    xdotool key Print
    sleep 0.25
done
xdotool key Escape
wait "$pid"

# Full screen. Without a window manager the X window itself stays where
# it is; the toggle shows in the size the window layer then works with.
start second.log
report second.log
for _ in $(seq 10); do
    xdotool key alt+Return
    report second.log
    tail -1 second.log | grep -q "window 2000 x 1700" && break
done
xdotool key Escape
wait "$pid"
SESSION

env -u MAVO_HEADLESS -u SDL_VIDEODRIVER -u MAVO_INPUT_SCRIPT \
    timeout 90 "$here/with_xvfb.sh" 2000x1700 bash "$work/session.sh" "$demo" "$work" ||
    { echo "the session under Xvfb failed"; cat "$work"/*.log 2>/dev/null; exit 1; }

fail() { echo "$1"; cat "$work"/*.log; exit 1; }
grep -q "screen demo: window, 800 x 600" "$work/first.log" || fail "no 800 x 600 window"
grep -q "pointer at 200,150, window 1600 x 1200" "$work/first.log" ||
    fail "not twice the size with the pointer at 200,150"
[ -s "$work/mavo0000.png" ] || fail "Print Screen wrote no screenshot"
grep -q "window 2000 x 1700" "$work/second.log" || fail "Alt+Enter did not go full screen"
echo "window size, pointer mapping, screenshot key and full screen work"
