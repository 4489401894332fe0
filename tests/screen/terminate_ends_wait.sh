#!/usr/bin/env bash
# A program waiting for a key ends on SIGTERM (as from kill or timeout)
# instead of taking it for a key.
set -uo pipefail
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
MAVO_HEADLESS=1 timeout -k 10 1 "$demo" >/dev/null 2>"$work/log"
code=$?
if [ "$code" -ne 124 ]; then
    echo "exit code $code, wanted 124 (ended by SIGTERM)"
    cat "$work/log"
    exit 1
fi
