#!/usr/bin/env bash
# Runs the screen demo with the same input script headless and in a real
# SDL window under Xvfb; the screenshots of both runs must be identical.
# Usage: window_vs_headless.sh DEMO SCRIPT
set -euo pipefail
demo=$1
script=$2
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (scripts/setup.sh installs it)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/headless" "$work/window"

(cd "$work/headless" && MAVO_HEADLESS=1 SDL_VIDEODRIVER=dummy MAVO_INPUT_SCRIPT="$script" \
    timeout 60 "$demo" 2>"$work/headless.log")
grep -q "screen demo: headless" "$work/headless.log"

(cd "$work/window" && env -u MAVO_HEADLESS -u SDL_VIDEODRIVER MAVO_INPUT_SCRIPT="$script" \
    timeout 60 "$here/with_xvfb.sh" 1280x1024 "$demo" 2>"$work/window.log")
if ! grep -q "screen demo: window" "$work/window.log"; then
    echo "the run under Xvfb had no window:"
    cat "$work/window.log"
    exit 1
fi

for shot in first.png second.png; do
    for run in headless window; do
        [ -s "$work/$run/$shot" ] || { echo "no $shot from the $run run"; exit 1; }
    done
    if ! cmp -s "$work/headless/$shot" "$work/window/$shot"; then
        echo "$shot differs between the headless run and the window"
        exit 1
    fi
done
# The two shots differ: the pointer moved and the page was redrawn.
if cmp -s "$work/headless/first.png" "$work/headless/second.png"; then
    echo "the two screenshots are the same"
    exit 1
fi
echo "headless and window screenshots agree"
