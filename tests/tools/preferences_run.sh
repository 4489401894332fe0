#!/usr/bin/env bash
# The four preference dialogs in a real editor session on Freedoom's E1M1:
# one change in each survives QUIT and a second start, at its place in
# Rilk.cfg. Arguments: the mavo program, the build directory.
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"

word() { od -An -t d2 -j "$1" -N 2 Rilk.cfg | tr -d ' '; }
check() {
  [ "$(stat -c %s Rilk.cfg)" = 2081 ] || fail "$1: Rilk.cfg is not 2081 bytes"
  [ "$(word 104)" = 0 ] || fail "$1: Auto Load is $(word 104), not 0"
  [ "$(word 52)" = 15 ] || fail "$1: BackGround is $(word 52), not 15"
  [ "$(word 64)" = 0 ] || fail "$1: RED's palette entry is $(word 64), not 0"
  [ "$(word 116)" = -64 ] || fail "$1: default floor height is $(word 116)"
  [ "$(word 118)" = 256 ] || fail "$1: default ceiling height is $(word 118)"
}

cat > keys.txt <<'KEYS'
wait 200
key Alt+F5
key Down Down Down Down Down Enter O
key Alt+F6
key End Enter End Enter Esc
key Alt+F7
key Down Down Down Down Enter Home Enter Esc
key F5
key Down Down Down Down Down Enter
key - 6 4 Tab 2 5 6 Enter Esc
key Esc
KEYS
printf 'E 1 1\nQ\n' | MAVO_INPUT_SCRIPT=keys.txt "$mavo" -main "$iwad" > out.txt 2> err.txt \
  || fail "editing run: exit code $?"
grep -q "Rilk Ended" out.txt || fail "no 'Rilk Ended'"
check "after QUIT"
printf 'Q\n' | "$mavo" -main "$iwad" > out.txt 2> err.txt || fail "second run: exit code $?"
check "after a second start"
echo "preferences run passed"
