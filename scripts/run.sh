#!/usr/bin/env bash
# Installs, builds, and starts mavo on Freedoom's IWAD in build/ (which holds
# the help file and the INI file). Arguments go to mavo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" "$top/build" >/dev/null
cd "$top/build"
exec ./mavo -main /usr/share/games/doom/freedoom1.wad "$@"
