#!/usr/bin/env bash
# "?" and HELP at the prompt of a real mavo run: each opens the help viewer
# in graphics (driven by an input script), Esc closes it and the prompt goes
# on; a screenshot of the viewer is kept in the build directory.
# Arguments: the mavo program, the build directory (Mavo.HLP, Rilk.Ini).
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"

cat > keys.txt <<KEYS
key PgDn
screenshot $work/help.png
key Esc
key Down Up
key Esc
KEYS
printf '?\nHELP\nQ\n' | MAVO_INPUT_SCRIPT=keys.txt "$mavo" -main "$iwad" -bgi VGAONLY \
  > out.txt 2> err.txt || fail "exit code $?"
grep -q "Rilk Ended" out.txt || fail "the prompt did not come back"
[ -s help.png ] || fail "no screenshot of the viewer"
cp help.png "$data/help-prompt.png"
echo "help at the prompt passed"
