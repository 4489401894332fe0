#!/usr/bin/env bash
# Installs, builds, and starts mavo on Freedoom's IWAD in build/ (which holds
# the help file and the INI file). The IWAD is reached through the game
# directory build/freedoom/, whose HERETIC program runs chocolate-doom for
# test runs. Arguments go to mavo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" >/dev/null
"$top/scripts/setup-game.sh" "$top/build/freedoom" >/dev/null
cd "$top/build"
exec ./mavo -main freedoom/freedoom1.wad "$@"
