#!/usr/bin/env bash
# mavo on a terminal (a pseudo-terminal made by `script`): the prompt uses
# escape codes, a key wait puts the terminal in raw mode, and the terminal
# is back in its normal mode after the program ends, also when it is
# interrupted (Ctrl-C, which at the prompt ends it as QUIT does) in the
# middle of a key wait and after a fatal error.
# Arguments: the mavo program, the directory holding Mavo.HLP and Rilk.Ini.
set -euo pipefail
mavo=$1
data=$2
iwad=/usr/share/games/doom/freedoom1.wad
command -v script >/dev/null || { echo "no script program"; exit 77; }
[ -f "$iwad" ] || { echo "freedoom1.wad missing"; exit 77; }
work=$(mktemp -d)
# On the way out no editor is left behind.
trap '{ [ -s "$work/pid.txt" ] && kill "$(cat "$work/pid.txt")"; } 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$data/Mavo.HLP" "$data/Rilk.Ini" "$work/"
. "$(dirname "$0")/../support/make_pwad.sh"
cd "$work"
make_pwad mylevel.wad
mkfifo keys

fail() { echo "FAILED: $*"; echo "--- output:"; cat -v out.txt; exit 1; }

# Waits (up to 20 s) until the output holds the text; false on time-out.
wait_for() {
  for _ in $(seq 200); do
    grep -q "$1" out.txt 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Types into the session. Steps: "wait:TEXT" waits for output, "int"
# interrupts the editor (as Ctrl-C does), anything else is typed. At the
# end (or when a wait times out) the input ends, which ends the editor.
feed() {
  exec 3> keys
  for step in "$@"; do
    case $step in
      wait:*) wait_for "${step#wait:}" || break ;;
      int) wait_for . && [ -s pid.txt ] && kill -INT "$(cat pid.txt)" ;;
      *) printf "$step" >&3 ;;
    esac
  done
  wait_for "rc=" || true
  exec 3>&-
}

# One session: the editor on the terminal, then the terminal's mode as the
# shell sees it. The editor runs in the foreground, so it takes signals.
cat > session.sh <<'END'
sh -c 'echo $$ > pid.txt; exec "$0" "$@"' "$MAVO" -main "$IWAD" $EXTRA
echo rc=$?
stty -a
END
export MAVO=$mavo IWAD=$iwad
session() {
  : > out.txt
  rm -f pid.txt
  local extra=$1
  shift
  feed "$@" &
  EXTRA=$extra script -qfec "bash session.sh" /dev/null < keys > out.txt 2>&1 || true
  wait
  grep -q "rc=" out.txt || fail "the session did not end"
}

session "" "wait:Rilk \[?=help\] >" 'r nothere\n' "wait:press a key" int
grep -q "rc=0" out.txt || fail "SIGINT did not end the editor as QUIT does"
grep -q "Rilk Ended" out.txt || fail "SIGINT at the prompt: no 'Rilk Ended'"
grep -q -- "-icanon" out.txt && fail "terminal left in raw mode after Ctrl-C"
grep -q "icanon" out.txt || fail "no terminal mode shown"
grep -q $'\x1b\\[24;1H' out.txt || fail "no cursor positioning on a terminal"

session "" "wait:Rilk \[?=help\] >" 'r nothere\n' "wait:press a key" 'x' \
        "wait:Rilk \[?=help\] > " 'q\n'
grep -q "rc=0" out.txt || fail "QUIT did not end with 0"
grep -q -- "-icanon" out.txt && fail "terminal left in raw mode after QUIT"
grep -q $'\x1b\\[0m' out.txt || fail "colours not reset at the end"

session "-bogus"
grep -q "rc=5" out.txt || fail "fatal error did not end with 5"
grep -q -- "-icanon" out.txt && fail "terminal left in raw mode after a fatal error"
# The line editor. "wadz", Left, Delete, End, "s" make "wads" (WADS runs);
# "R myl" and Tab complete the file name as it is on disk, and an unknown
# sequence (F12) adds nothing to the line; Home goes to its start.
left=$'\x1b[D' right=$'\x1b[C' up=$'\x1b[A' down=$'\x1b[B' del=$'\x1b[3~' home=$'\x1b[H' end=$'\x1b[F'
session "-n" "wait:Rilk \[?=help\] >" "wadz${left}${del}${end}s\r" "wait:(Main file)" \
        "wait:Rilk \[?=help\] > " "R myl\t\x1b[24~\r" "wait:Contains level E1M1" \
        "wait:Rilk \[?=help\] > " "PLAYPAL${left}${right}${right} pal.raw${home}x \r" \
        "wait:Rilk \[?=help\] > " 'q\r'
grep -q "rc=0" out.txt || fail "line editor session: no clean QUIT"
grep -q "(Main file)" out.txt || fail "Left and Delete did not edit the line into WADS"
grep -q "Loading PWAD file: .*mylevel.wad" out.txt || fail "Tab did not complete the file name"
grep -q "Unknown command" out.txt && fail "an edited line reached the prompt wrong"
[ -f pal.raw ] || fail "Home did not edit the line into XTRACT"
grep -q -- "-icanon" out.txt && fail "terminal left in raw mode after the line editor"
[ "$(tail -n 4 Rilk.history)" = "$(printf 'wads\nR mylevel.wad \nx PLAYPAL pal.raw\nq')" ] ||
  fail "history file: $(cat -v Rilk.history)"

# History across runs: Up walks back from the newest line, Down forward.
session "-n" "wait:Rilk \[?=help\] >" "${up}${up}${up}${up}${right}${down}\r" \
        "wait:Rilk \[?=help\] > " 'q\r'
grep -q "Loading PWAD file: .*mylevel.wad" out.txt || fail "Up and Down did not bring back the READ line"
grep -q "Unknown command" out.txt && fail "history: a wrong line ran"
# A listing into a file: the progress line ends on the last entry written.
session "-n" "wait:Rilk \[?=help\] >" 'dirm * list.txt\r' "wait:F_END" 'q\r'
grep -q "rc=0" out.txt || fail "listing session: no clean QUIT"
last=$(grep -a '^     0 - ' list.txt | tail -n 1 | cut -c 1-23)
[ -n "$last" ] || fail "the listing file has no entries"
shown=$(grep -ao $'\x1b\\[25;1H     0 - [^\x1b]*' out.txt | tail -n 1 | cut -c 8-30)
[ "$shown" = "$last" ] || fail "the progress line shows '$shown', not the last entry '$last'"
echo "terminal run passed"
