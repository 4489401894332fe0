#!/usr/bin/env bash
# Installs, builds, and starts mavo on Freedoom's IWAD. The editor starts in
# build/levels/, whose Rilk.Ini names the IWAD in the game directory
# build/freedoom/, whose HERETIC program runs chocolate-doom for test runs.
# The IWAD is named in the INI file, not on the command line: after a test
# run the editor is started again without arguments. Arguments go to mavo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" >/dev/null
"$top/scripts/setup-game.sh" "$top/build/freedoom" >/dev/null
mkdir -p "$top/build/levels"
cd "$top/build/levels"
[ -f Rilk.Ini ] || sed -e 's|^main = .*|main = ../freedoom/freedoom1.wad|' \
                      -e 's|^help = .*|help = ../Mavo.HLP|' ../Rilk.Ini > Rilk.Ini
exec ../mavo "$@"
