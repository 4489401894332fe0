#!/usr/bin/env bash
# mavo at the prompt, scripted, on a copy of Freedoom's IWAD: a listing to a
# file (its name keeps the case typed), BUILD refused
# over the open main WAD, BUILD of a new main WAD.
# Usage: scripted_wad_commands.sh MAVO DATA_DIR
set -euo pipefail
mavo=$1
data=$2
iwad=/usr/share/games/doom/freedoom1.wad
if [ ! -f "$iwad" ]; then
  echo "$iwad is not installed"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$data/Mavo.HLP" "$data/Rilk.Ini" "$dir/"
cp "$iwad" "$dir/Main.wad"
cd "$dir"
printf 'dirm e1m* e1.txt\nBUILD ./MAIN.WAD\nB NEW.WAD\nQ\n' |
  "$mavo" -main Main.wad -noload > out.txt 2>&1
fail() { echo "FAIL: $*"; cat out.txt; exit 1; }
grep -q "File ./MAIN.WAD is in use here and cannot be overwritten." out.txt ||
  fail "BUILD over the open main WAD was not refused"
cmp -s Main.wad "$iwad" || fail "the main WAD changed"
grep -q -- "---  All Done ---" out.txt || fail "BUILD did not finish"
[ "$(head -c 4 NEW.WAD)" = IWAD ] || fail "NEW.WAD is not an IWAD"
[ "$(grep -c '^     0 - .*  E1M[1-9]  ' e1.txt)" = 9 ] || fail "E1M* did not list 9 markers"
grep -q '^End of file\.$' e1.txt || fail "the listing file has no end line"
echo ok
