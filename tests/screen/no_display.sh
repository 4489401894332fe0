#!/usr/bin/env bash
# With no display to open a window on (and no headless run asked for), the
# graphics do not start and say why, instead of waiting for keys that nobody
# can type; the demo then ends with exit code 5.
set -uo pipefail
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for display in "" ":77"; do
    if [ -n "$display" ]; then
        set -- env -u SDL_VIDEODRIVER -u MAVO_HEADLESS -u WAYLAND_DISPLAY DISPLAY="$display"
        want="cannot open the display $display"
    else
        set -- env -u SDL_VIDEODRIVER -u MAVO_HEADLESS -u WAYLAND_DISPLAY -u DISPLAY
        want="DISPLAY is not set"
    fi
    "$@" timeout 20 "$demo" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    if [ "$code" -ne 5 ]; then
        echo "display '$display': exit code $code, wanted 5"
        cat "$work/out" "$work/err"
        exit 1
    fi
    if ! grep -q "The graphics cannot start: no display for the graphics window ($want)" "$work/out"; then
        echo "display '$display': no message"
        cat "$work/out" "$work/err"
        exit 1
    fi
done
