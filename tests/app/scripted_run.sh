#!/usr/bin/env bash
# A scripted run of mavo on Freedoom's IWAD: READ of a one-level PWAD, QUIT,
# then a second start that loads the PWAD again from Rilk.cfg ("Auto Load").
# Arguments: the mavo program, the directory holding Mavo.HLP and Rilk.Ini.
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"

make_pwad mylevel.wad

fail() { echo "FAILED: $*"; echo "--- output:"; cat out.txt; exit 1; }

printf 'R mylevel.wad\nQ\n' | "$mavo" -main "$iwad" > out.txt 2> err.txt || fail "exit code $?"
grep -q " Contains level E1M1" out.txt || fail "no ' Contains level E1M1'"
grep -q "Rilk Ended" out.txt || fail "no 'Rilk Ended'"
[ ! -s err.txt ] || fail "stderr not empty: $(cat err.txt)"
[ "$(stat -c %s Rilk.cfg)" = 2081 ] || fail "Rilk.cfg is not 2081 bytes"
slot0=$(dd if=Rilk.cfg bs=1 skip=627 count=44 2>/dev/null | tr '\0' '\n' | head -n 1)
rest=$(dd if=Rilk.cfg bs=1 skip=627 count=44 2>/dev/null | tr -d '\0' | wc -c)
[ "$rest" = "${#slot0}" ] || fail "PwadList slot 0 has bytes after its name"
[ "$slot0" = "$(pwd -P)/mylevel.wad" ] || [ "$slot0" = "$work/mylevel.wad" ] \
  || fail "PwadList slot 0 holds '$slot0'"

printf 'Q\n' | "$mavo" -main "$iwad" > out.txt 2> err.txt || fail "second run exit code $?"
grep -q "Loading PWAD file: .*/mylevel.wad" out.txt || fail "Auto Load did not load the PWAD"
grep -q " Contains level E1M1" out.txt || fail "second run: no ' Contains level E1M1'"

# End of input at the prompt acts as QUIT.
"$mavo" -main "$iwad" < /dev/null > out.txt 2> err.txt || fail "run without input: exit code $?"
grep -q "Rilk Ended" out.txt || fail "end of input did not quit"

# Fatal errors: "Error: " and the message, exit code 5.
set +e
"$mavo" -bogus < /dev/null > out.txt 2>&1
rc=$?
set -e
[ $rc = 5 ] || fail "fatal error exit code $rc"
grep -q '^Error: invalid argument: "-bogus"' out.txt || fail "fatal message"
echo "scripted run passed"
