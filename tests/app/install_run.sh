#!/usr/bin/env bash
# A fresh `cmake --install` into a temporary prefix: the programs in bin/,
# the help file and the default INI file in share/mavo/, the README in
# share/doc/mavo/. The installed mavo, started in an empty directory with
# -main naming Freedoom's IWAD, finds its files there, starts, shows help,
# edits E1M1 and quits cleanly; with no INI file anywhere it says where it
# looked.
# Arguments: the build directory.
set -euo pipefail
build=$1
iwad=/usr/share/games/doom/freedoom1.wad
[ -f "$iwad" ] || { echo "freedoom1.wad missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; cat "$work"/run/out.txt "$work"/run/err.txt 2>/dev/null; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install"; }
for f in bin/mavo bin/mavobsp bin/rilkroot bin/mavocheck bin/mavodiff; do
  [ -x "$work/prefix/$f" ] || fail "no $f"
done
for f in share/mavo/Mavo.HLP share/mavo/Rilk.Ini share/doc/mavo/README.md; do
  [ -s "$work/prefix/$f" ] || fail "no $f"
done

mkdir "$work/run" "$work/home"
cd "$work/run"
printf 'wait 200\nscreenshot help.png\nkey Esc\nwait 200\nkey Esc\nwait 300\nscreenshot edit.png\nkey Esc\n' > ../keys.txt
printf '?\nH\nE 1 1\nQ\n' |
  env -u XDG_CONFIG_HOME HOME="$work/home" MAVO_HEADLESS=1 MAVO_INPUT_SCRIPT=../keys.txt \
    timeout 60 "$work/prefix/bin/mavo" -main "$iwad" > out.txt 2> err.txt || fail "exit code $?"
grep -q "Rilk Ended" out.txt || fail "no clean QUIT"
[ -s help.png ] || fail "the help did not show"
[ -s edit.png ] || fail "the editor did not show"
[ -s Rilk.cfg ] || fail "no Rilk.cfg"
[ "$(ls | sort | tr '\n' ' ')" = "Rilk.cfg edit.png help.png out.txt err.txt " ] ||
  [ "$(ls | sort | tr '\n' ' ')" = "Rilk.cfg edit.png err.txt help.png out.txt " ] ||
  fail "left behind: $(ls)"

# The user's own INI file in ~/.config/mavo/ comes before the installed one.
mkdir -p "$work/home/.config/mavo"
printf 'main = %s\nautosave = 0\n' "$iwad" > "$work/home/.config/mavo/Rilk.Ini"
rm -f Rilk.cfg
printf 'Q\n' | env -u XDG_CONFIG_HOME HOME="$work/home" MAVO_HEADLESS=1 \
  timeout 60 "$work/prefix/bin/mavo" > out.txt 2> err.txt || fail "own INI file: exit code $?"
grep -q "Main WAD: $iwad" out.txt || fail "the INI file in ~/.config/mavo/ was not read"

# Nowhere: a fatal error that names every place searched.
rm "$work/prefix/share/mavo/Rilk.Ini" "$work/home/.config/mavo/Rilk.Ini"
set +e
printf 'Q\n' | env -u XDG_CONFIG_HOME HOME="$work/home" MAVO_HEADLESS=1 \
  timeout 60 "$work/prefix/bin/mavo" -main "$iwad" > out.txt 2> err.txt
rc=$?
set -e
[ $rc = 5 ] || fail "no INI file: exit code $rc"
grep -q "Rilk.INI File Rilk.Ini not found (looked in ./, $work/home/.config/mavo/, $work/prefix/share/mavo/" out.txt ||
  fail "the message does not name the places searched"
echo "install run passed"
