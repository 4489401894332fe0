#!/usr/bin/env bash
# rilkroot at a terminal: after a failed program it asks for Enter before it
# starts the editor again; with too few arguments it shows its usage. Runs
# the stub on a pseudo-terminal through script.
set -euo pipefail
stub=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/run" "$tmp/back" "$tmp/bin"
# The editor is found beside the stub.
cp "$1" "$tmp/bin/rilkroot"
stub=$tmp/bin/rilkroot
printf '#!/bin/sh\nexit 3\n' > "$tmp/run/heretic"
printf '#!/bin/sh\necho "editor in $(pwd -P)"\n' > "$tmp/bin/mavo"
chmod +x "$tmp/run/heretic" "$tmp/bin/mavo"
back=$(cd "$tmp/back" && pwd -P)
printf '\n' | script -qec "'$stub' '$tmp/run' '$tmp/back' HERETIC @x" /dev/null > "$tmp/out" 2>&1
out=$(tr -d '\r' < "$tmp/out")
echo "$out"
grep -q "rilkroot: HERETIC failed (exit 3)" <<<"$out"
grep -q "Press Enter to return to the editor." <<<"$out"
# The editor comes after the question.
tail -n 1 <<<"$out" | grep -qx "editor in $back"
# Too few arguments: the usage, and nothing run.
script -qec "'$stub' '$tmp/run' '$tmp/back' HERETIC" /dev/null < /dev/null > "$tmp/usage" 2>&1
usage=$(tr -d '\r' < "$tmp/usage")
echo "$usage"
grep -q "^Usage: rilkroot RUNDIR RETURNDIR PROGRAM ARGS" <<<"$usage"
! grep -q "editor in" <<<"$usage"
