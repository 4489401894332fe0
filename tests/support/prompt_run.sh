# Sourced by the tests that run a real mavo at its prompt. Takes the mavo
# program and the build directory (Mavo.HLP, Rilk.Ini) as $1 and $2, skips
# (exit 77) without Freedoom's IWAD, and works in a fresh directory that is
# removed at exit; fail shows the run's output and errors.
mavo=$1
data=$2
iwad=/usr/share/games/doom/freedoom1.wad
[ -f "$iwad" ] || { echo "freedoom1.wad missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/Mavo.HLP" "$data/Rilk.Ini" "$work/"
cd "$work"
fail() { echo "FAILED: $*"; echo "--- output:"; cat out.txt; echo "--- errors:"; cat err.txt; exit 1; }

# A PWAD holding one level: a marker and ten empty lumps, directory at
# offset 12. Usage: make_pwad FILE [LEVEL] (E1M1 by default).
le32() {
  local bytes
  bytes=$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
          $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))
  printf "$bytes"
}
make_pwad() {
  entry() { le32 12; le32 0; printf "%s" "$1"; head -c $((8 - ${#1})) /dev/zero; }
  {
    printf PWAD; le32 11; le32 12
    for n in "${2:-E1M1}" THINGS LINEDEFS SIDEDEFS VERTEXES SEGS SSECTORS NODES SECTORS REJECT BLOCKMAP; do
      entry "$n"
    done
  } > "$1"
}
