#!/usr/bin/env bash
# mavo in a real window under Xvfb, typed into with xdotool: leaving the
# viewer (Esc) back to the prompt hides the window at once, and keys typed
# into the window after the one that ended a graphics command do not act
# in the next one (a second Esc there would end the next viewer at once).
# Arguments: the mavo program, the directory holding Mavo.HLP and Rilk.Ini.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
. "$here/../support/prompt_run.sh"

cat > session.sh <<'SESSION'
set -uo pipefail
mavo=$1 iwad=$2
mkfifo keys
"$mavo" -main "$iwad" -n < keys > out.txt 2> err.txt &
pid=$!
exec 3> keys
problem=
# How many prompts mavo has shown.
prompts() { grep -o 'Rilk \[?=help\] > ' out.txt | wc -l; }
# The visible mavo window, or nothing.
shown() { xdotool search --onlyvisible --name '^mavo$' 2>/dev/null | head -1; }
wait_shown() {
  for _ in $(seq 200); do wid=$(shown); [ -n "$wid" ] && return 0; sleep 0.05; done
  return 1
}
wait_hidden() {
  for _ in $(seq 100); do [ -z "$(shown)" ] && return 0; sleep 0.05; done
  return 1
}
echo V >&3
if ! wait_shown; then
  problem="the sprite viewer's window never showed"
else
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.3
  # Esc ends the viewer; the second Esc, typed at once (through the X
  # server, which then knows both keys are up again), lands after it.
  xdotool key Escape Escape
  wait_hidden || problem="the window stays up at the prompt"
fi
if [ -z "$problem" ]; then
  echo V >&3
  if ! wait_shown; then
    problem="the second viewer's window never showed"
  else
    # A viewer that got the stale Esc has ended: the prompt is back.
    sleep 1
    [ "$(prompts)" = 2 ] || problem="a key typed into the last viewer ended the next one"
    xdotool windowfocus --sync "$wid" 2>/dev/null
    for _ in $(seq 40); do
      [ -z "$(shown)" ] && break
      xdotool key Escape
      sleep 0.1
    done
  fi
fi
echo Q >&3
exec 3>&-
timeout 20 tail --pid=$pid -f /dev/null
wait $pid || problem="${problem:-mavo ended with $?}"
[ -z "$problem" ] || { echo "FAILED: $problem"; exit 1; }
grep -q "Rilk Ended" out.txt || { echo "FAILED: no clean QUIT"; exit 1; }
SESSION

env -u MAVO_HEADLESS -u SDL_VIDEODRIVER -u MAVO_INPUT_SCRIPT \
  timeout 100 "$here/../screen/with_xvfb.sh" 1280x1024 bash session.sh "$mavo" "$iwad" ||
  fail "the session under Xvfb failed"
echo "window at the prompt passed"
