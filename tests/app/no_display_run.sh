#!/usr/bin/env bash
# mavo where no window can be opened (no DISPLAY, or one that cannot be
# opened): every graphics command says why the graphics cannot start and
# the session goes on; "?" and HELP print their topic as text; QUIT then
# keeps the PWADs read in the session in Rilk.cfg. A prompt fed from a
# pipe never pauses: a listing runs through and the next line is a command.
# Arguments: the mavo program, the directory holding Mavo.HLP and Rilk.Ini.
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"
make_pwad mylevel.wad

for display in "" ":77"; do
  if [ -n "$display" ]; then
    run=(env -u SDL_VIDEODRIVER -u MAVO_HEADLESS -u WAYLAND_DISPLAY DISPLAY="$display")
    why="cannot open the display $display"
  else
    run=(env -u SDL_VIDEODRIVER -u MAVO_HEADLESS -u WAYLAND_DISPLAY -u DISPLAY)
    why="DISPLAY is not set"
  fi
  rm -f Rilk.cfg
  printf 'R mylevel.wad\n?\nH\nE 1 1\nV\nP\nN 1 2\nQ\n' |
    "${run[@]}" timeout 60 "$mavo" -main "$iwad" -n > out.txt 2> err.txt ||
    fail "display '$display': exit code $?"
  n=$(grep -c "The graphics cannot start: no display for the graphics window ($why)" out.txt || true)
  [ "$n" = 6 ] || fail "display '$display': $n of 6 graphics commands said why they cannot start"
  grep -q "Rilk Ended" out.txt || fail "display '$display': the session did not reach QUIT"
  # The help topics as text, without the help file's colour codes.
  grep -q "^-------------------------------------------------------------------------------$" out.txt ||
    fail "display '$display': no help topic printed"
  grep -q $'[\x1e\x1f]' out.txt && fail "display '$display': colour codes in the text help"
  grep -q "More --" out.txt && fail "display '$display': the help paused into a pipe"
  slot0=$(dd if=Rilk.cfg bs=1 skip=627 count=44 2>/dev/null | tr '\0' '\n' | head -n 1)
  case $slot0 in
    */[Mm][Yy][Ll][Ee][Vv][Ee][Ll].[Ww][Aa][Dd]) ;;
    *) fail "display '$display': the PWAD of the session is not in Rilk.cfg ('$slot0')" ;;
  esac
done

# Into a pipe nothing pauses: DIRM lists all of Freedoom's entries without
# " [Esc to abort ] ", and the line after it is still run as a command.
printf 'DIRM\nW\nQ\n' | "$mavo" -main "$iwad" -n > out.txt 2> err.txt || fail "listing run: exit code $?"
grep -q "Esc to abort" out.txt && fail "a listing into a pipe paused"
grep -q "Unknown command" out.txt && fail "a pause took a line of the script"
grep -q "Rilk Ended" out.txt || fail "listing run did not reach QUIT"
[ "$(grep -c 'Rilk \[?=help\] > ' out.txt)" -ge 3 ] || fail "not every line of the script reached the prompt"
echo "no-display run passed"
