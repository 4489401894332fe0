# Sourced by the tests that run a real mavo at its prompt. Takes the mavo
# program and the build directory (Mavo.HLP, Rilk.Ini) as $1 and $2, skips
# (exit 77) without Freedoom's IWAD, and works in a fresh directory that is
# removed at exit; fail shows the run's output and errors.
. "$(dirname "${BASH_SOURCE[0]}")/make_pwad.sh"
mavo=$1
data=$2
iwad=/usr/share/games/doom/freedoom1.wad
[ -f "$iwad" ] || { echo "freedoom1.wad missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/Mavo.HLP" "$data/Rilk.Ini" "$work/"
cd "$work"
fail() { echo "FAILED: $*"; echo "--- output:"; cat out.txt; echo "--- errors:"; cat err.txt; exit 1; }

