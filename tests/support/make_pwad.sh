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
