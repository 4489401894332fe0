#!/usr/bin/env bash
# VIEW and PICTURE at the prompt of a real mavo run on Freedoom's IWAD, on
# the 256-colour screen and from the 16-colour one (through the picture
# mode), driven by an input script; the screenshots stay in the build
# directory.
# Arguments: the mavo program, the build directory (Mavo.HLP, Rilk.Ini).
set -euo pipefail
. "$(dirname "$0")/../support/prompt_run.sh"

for bgi in VESA VGAONLY; do
  cat > keys.txt <<KEYS
wait 50
screenshot $work/view-$bgi.png
key + +
wait 50
screenshot $work/view-zoom-$bgi.png
key Esc
text TITLEPIC
wait 50
screenshot $work/picture-$bgi.png
key Esc
KEYS
  rm -f Rilk.cfg
  printf 'V TROOA1\nPICTURE\nQ\n' | MAVO_INPUT_SCRIPT=keys.txt "$mavo" -main "$iwad" -bgi $bgi \
    > out.txt 2> err.txt || fail "$bgi: exit code $?"
  grep -q "Rilk Ended" out.txt || fail "$bgi: the prompt did not come back"
  [ ! -s err.txt ] || fail "$bgi: stderr not empty"
  for shot in view view-zoom picture; do
    [ -s $shot-$bgi.png ] || fail "$bgi: no screenshot $shot"
    cp $shot-$bgi.png "$data/$shot-$bgi.png"
  done
done
echo "viewers at the prompt passed"
