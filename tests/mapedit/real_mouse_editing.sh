#!/usr/bin/env bash
# The editor in a real window under Xvfb, driven by X input (xdotool) as a
# hand drives it: on a new level a room is drawn point by point with fast
# clicks and closed with the right button, a Thing is added and dragged
# with the right button held, and a box selection (left button held) of
# the room's east wall is dragged away. Print Screen takes a screenshot
# after each step; the pixels where the objects must be (and no longer
# be) are checked.
# Usage: real_mouse_editing.sh MAVO BUILD_DIR [KEEP_DIR]
set -euo pipefail
mavo=$1
data=$2
keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
iwad=/usr/share/games/doom/freedoom1.wad
for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done
[ -f "$iwad" ] || { echo "SKIPPED: freedoom1.wad missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/Mavo.HLP" "$data/Rilk.Ini" "$work/"

cat >"$work/session.sh" <<'SESSION'
set -euo pipefail
mavo=$1
iwad=$2
cd "$3"
mkfifo prompt
"$mavo" -main "$iwad" -bgi VGAONLY <prompt >out.txt 2>err.txt & pid=$!
exec 3>prompt
echo "N 1 1" >&3
wid=$(timeout 20 xdotool search --sync --name '^mavo$' | head -1)
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# 640 x 480 at twice the size: window pixels are two screen pixels.
for _ in $(seq 100); do
    xdotool getwindowgeometry "$wid" | grep -q "Geometry: 1280x960" && break
    sleep 0.05
done
sleep 1.5
at() { xdotool mousemove --window "$wid" $(($1 * 2)) $(($2 * 2)); sleep 0.15; }
key() { xdotool key --window "$wid" "$@"; sleep 0.3; }
shopt -s nullglob
shots() { local f=(mavo*.png); echo ${#f[@]}; }
shot() { # Print Screen writes the next numbered file
    local before
    before=$(shots)
    at 600 420
    sleep 0.3
    xdotool key Print
    for _ in $(seq 40); do
        [ "$(shots)" -gt "$before" ] && return 0
        sleep 0.05
    done
    echo "no screenshot"; return 1
}
# Held moves: the button stays down across many passes of the editor.
glide() { # x1 y1 x2 y2
    for i in 1 2 3 4 5 6 7 8; do
        at $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
    done
}

# The room, in Vertex mode: Ins starts drawing, fast clicks add the
# corners clockwise, a right click closes the path into a Sector and a
# second one on the empty path ends drawing.
key v
at 240 180; key Insert
for p in "240 180" "400 180" "400 300" "240 300"; do
    at $p; xdotool click 1; sleep 0.3
done
xdotool click 3; sleep 0.5
xdotool click 3; sleep 0.5
shot

# A Thing in the middle of the room, dragged to the south-east.
key t
at 320 240; key Insert
shot
at 320 240; sleep 0.3
xdotool mousedown 3; sleep 0.4
glide 320 240 360 260
sleep 0.2; xdotool mouseup 3; sleep 0.5
shot

# The east wall's two Vertices in a box (left button held), then dragged
# north-east by one of them.
key v
at 380 160
xdotool mousedown 1; sleep 0.5
glide 380 160 420 320
sleep 0.2; xdotool mouseup 1; sleep 0.5
at 400 180; sleep 0.3
xdotool mousedown 3; sleep 0.4
glide 400 180 440 140
sleep 0.2; xdotool mouseup 3; sleep 0.5
shot

# Leave the level without saving, then the prompt.
key Escape
key y
sleep 0.5
echo "Q" >&3
exec 3>&-
wait "$pid"
SESSION

env -u MAVO_HEADLESS -u SDL_VIDEODRIVER -u MAVO_INPUT_SCRIPT \
    timeout 120 "$here/../screen/with_xvfb.sh" 1400x1100 bash ${MAVO_TRACE:+-x} "$work/session.sh" "$mavo" "$iwad" "$work" ||
    { echo "the session under Xvfb failed"; cat "$work"/out.txt "$work"/err.txt 2>/dev/null; exit 1; }
[ -n "$keep" ] && cp "$work"/mavo*.png "$keep/"

# Each check: a screenshot, a screen point, and whether something other
# than the map's background lies within 2 pixels of it.
python3 - "$work" <<'CHECK'
import struct, sys, zlib, glob, collections

def read_png(path):
    data = open(path, 'rb').read()
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (0, 3), (depth, colour)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, rows, prev = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        f, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return rows

shots = sorted(glob.glob(sys.argv[1] + '/mavo*.png'))
if len(shots) != 4:
    sys.exit('expected 4 screenshots, found %d' % len(shots))
images = [read_png(s) for s in shots]
background = collections.Counter(images[0][240]).most_common(1)[0][0]

def drawn(image, x, y):
    return any(images[image][y + dy][x + dx] != background for dx in range(-2, 3) for dy in range(-2, 3))

checks = [
    (0, 320, 180, True, 'the room\'s north wall'), (0, 400, 240, True, 'the east wall'),
    (0, 320, 300, True, 'the south wall'), (0, 240, 240, True, 'the west wall'),
    (1, 320, 240, True, 'the new Thing'),
    (2, 360, 260, True, 'the dragged Thing'), (2, 320, 240, False, 'the Thing\'s old place'),
    (3, 440, 140, True, 'the moved north-east corner'), (3, 440, 260, True, 'the moved south-east corner'),
    (3, 400, 180, False, 'the old north-east corner'), (3, 400, 300, False, 'the old south-east corner'),
    (3, 360, 260, True, 'the Thing still there'),
]
failed = [what for image, x, y, want, what in checks if drawn(image, x, y) != want]
if failed:
    sys.exit('wrong pixels: ' + ', '.join(failed))
print('a room drawn, a Thing added and dragged, a box selection dragged: all on the screen')
CHECK
