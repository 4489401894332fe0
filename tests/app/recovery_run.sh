#!/usr/bin/env bash
# A real mavo in the middle of an edit (a Thing of freedoom1's E1M1
# deleted) ended by SIGTERM, SIGHUP and SIGINT: each time the recovery file
# holds the edited level, the next start offers it, and RECOVER reads it in.
# Arguments: the mavo program, the build directory.
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"

# The size of the first lump of that name in a WAD.
lump_size() {
  local file=$1 name=$2 count dir i
  count=$(od -An -t d4 -j 4 -N 4 "$file" | tr -d ' ')
  dir=$(od -An -t d4 -j 8 -N 4 "$file" | tr -d ' ')
  for ((i = 0; i < count; i++)); do
    if [ "$(dd if="$file" bs=1 skip=$((dir + 16 * i + 8)) count=8 2>/dev/null | tr -d '\0')" = "$name" ]; then
      od -An -t d4 -j $((dir + 16 * i + 4)) -N 4 "$file" | tr -d ' '
      return
    fi
  done
  echo 0
}
things=$(lump_size "$iwad" THINGS)

for sig in TERM HUP INT; do
  rm -f ./~Mavo*.SAV shot.png ./E1M1R*.WAD Rilk.cfg
  printf 'wait 300\nkey Del\nscreenshot shot.png\nwait 600000\n' > keys.txt
  # Standard input stays open: the editor, not the end of input, ends it.
  rm -f cmds
  mkfifo cmds
  MAVO_INPUT_SCRIPT=keys.txt "$mavo" -main "$iwad" < cmds > out.txt 2> err.txt &
  pid=$!
  exec 3> cmds
  printf 'E 1 1\n' >&3
  for _ in $(seq 300); do [ -f shot.png ] && break; sleep 0.1; done
  [ -f shot.png ] || fail "$sig: the edit did not happen"
  sleep 0.3
  kill -$sig $pid
  set +e
  wait $pid
  rc=$?
  set -e
  exec 3>&-
  signum=$(kill -l $sig)
  [ $rc = $((128 + signum)) ] || fail "$sig: exit code $rc"
  grep -q "mavo ended by SIG$sig. Level E1M1 was written to .*~Mavo.SAV" out.txt || fail "$sig: message"
  [ -f ./~Mavo.SAV ] || fail "$sig: no recovery file"
  [ "$(lump_size ./~Mavo.SAV THINGS)" = $((things - 10)) ] || fail "$sig: the recovery file lacks the edit"
  [ "$(stat -c %s Rilk.cfg)" = 2081 ] || fail "$sig: Rilk.cfg not written"

  printf 'RECOVER\nE 1 1\nQ\n' > in.txt
  printf 'wait 300\nkey Esc\n' > keys.txt
  MAVO_INPUT_SCRIPT=keys.txt "$mavo" -main "$iwad" < in.txt > out.txt 2> err.txt || fail "$sig: next start, exit $?"
  grep -q "Recovery file 1: .*~Mavo.SAV holds level E1M1 of $iwad" out.txt || fail "$sig: not offered"
  grep -q "Level E1M1 recovered into .*E1M1R.WAD" out.txt || fail "$sig: RECOVER"
  [ ! -f ./~Mavo.SAV ] || fail "$sig: the recovery name is still taken"
  [ "$(lump_size ./E1M1R.WAD THINGS)" = $((things - 10)) ] || fail "$sig: recovered level"
done
echo "recovery run passed"
