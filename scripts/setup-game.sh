#!/usr/bin/env bash
# Makes DIR a game directory for test runs: a link to the IWAD (default
# Freedoom's freedoom1.wad) and a program HERETIC that starts the engine on
# exactly that IWAD: chocolate-heretic for heretic*.wad, else chocolate-doom.
# Afterwards name DIR/<iwad name> as `main` in the Rilk.Ini of the directory
# mavo starts in: after a test run mavo starts again without arguments, so a
# -main on the command line would be gone by then.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 DIR [IWAD]" >&2
  exit 2
fi
dir=$1
iwad=${2:-/usr/share/games/doom/freedoom1.wad}
[ -f "$iwad" ] || { echo "$0: no IWAD at $iwad" >&2; exit 1; }
iwad=$(cd "$(dirname "$iwad")" && pwd)/$(basename "$iwad")
name=$(basename "$iwad")
case "$(echo "$name" | tr '[:upper:]' '[:lower:]')" in
  heretic*) engine=chocolate-heretic ;;
  *) engine=chocolate-doom ;;
esac
engine_path=$(command -v "$engine" || true)
[ -n "$engine_path" ] || engine_path=/usr/games/$engine
[ -x "$engine_path" ] || { echo "$0: $engine is not installed (apt-get install chocolate-doom)" >&2; exit 1; }
mkdir -p "$dir"
[ -e "$dir/$name" ] || ln -s "$iwad" "$dir/$name"
{
  echo '#!/bin/bash'
  echo '# Started by rilkroot in this directory with "@" and the response file.'
  printf 'exec %q -iwad %q "$@"\n' "$engine_path" "$name"
} > "$dir/HERETIC"
chmod +x "$dir/HERETIC"
echo "Game directory $dir: $engine on $name; put \"main = $dir/$name\" into Rilk.Ini"
