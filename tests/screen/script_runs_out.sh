#!/usr/bin/env bash
# A script that ends while the program waits for a key ends the program
# with exit code 3 and a message, instead of leaving it waiting.
set -uo pipefail
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'move 10 10\nkey Space\n' >"$work/short.script"
cd "$work"
MAVO_HEADLESS=1 MAVO_INPUT_SCRIPT="$work/short.script" timeout 20 "$demo" 2>"$work/log"
code=$?
if [ "$code" -ne 3 ]; then
    echo "exit code $code, wanted 3"
    cat "$work/log"
    exit 1
fi
grep -q "the input script is used up and the program is waiting for input" "$work/log"
