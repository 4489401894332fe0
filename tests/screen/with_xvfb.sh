#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display of the given size and ends the
# server afterwards. The server picks its own free display number
# (-displayfd), so tests running side by side never share or race for one.
# Usage: with_xvfb.sh WIDTHxHEIGHT COMMAND...
set -euo pipefail
size=$1
shift
dir=$(mktemp -d)
server=
child=
cleanup() {
    for pid in $child $server; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
if ! read -r -t 20 number <"$dir/display"; then
    echo "Xvfb did not start:"
    cat "$dir/log"
    exit 1
fi
# In the background, so that a TERM (from timeout) ends it and the server
# at once instead of waiting for it.
DISPLAY=":$number" "$@" &
child=$!
status=0
wait "$child" || status=$?
child=
exit $status
