#!/usr/bin/env bash
# mavocheck over every level of both Freedoom IWADs: it must end with exit
# code 1 (Freedoom's levels use DOOM types, unknown to HERETIC's tables),
# say nothing on standard error, check every level, print the same faults
# as text and as JSON lines, and print the same thing twice.
set -u
check=$1
dir=/usr/share/games/doom
for w in freedoom1 freedoom2; do
  [ -r "$dir/$w.wad" ] || { echo "$dir/$w.wad is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for w in freedoom1:36 freedoom2:32; do
  name=${w%%:*}; levels=${w##*:}; wad=$dir/$name.wad
  "$check" -main "$wad" "$wad" > "$tmp/text" 2> "$tmp/err"
  code=$?
  [ $code -eq 1 ] || fail "$name: exit code $code"
  [ -s "$tmp/err" ] && fail "$name: standard error: $(head -3 "$tmp/err")"
  tail -1 "$tmp/text" | grep -Eq "^mavocheck: [0-9]+ faults in [0-9]+ of $levels levels\$" ||
    fail "$name: summary $(tail -1 "$tmp/text")"
  faults=$(tail -1 "$tmp/text" | cut -d' ' -f2)
  [ "$(grep -c "^$wad:" "$tmp/text")" -eq "$faults" ] || fail "$name: fault lines and summary differ"
  "$check" --json -main "$wad" "$wad" > "$tmp/json" 2> /dev/null
  [ "$(grep -c '^{"file":' "$tmp/json")" -eq "$faults" ] || fail "$name: JSON lines differ in number"
  tail -1 "$tmp/json" | grep -q "^{\"summary\":{\"faults\":$faults," || fail "$name: JSON summary"
  "$check" -main "$wad" "$wad" > "$tmp/again" 2> /dev/null
  cmp -s "$tmp/text" "$tmp/again" || fail "$name: two runs differ"
done
echo "mavocheck checked every Freedoom level"
