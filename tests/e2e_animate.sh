#!/usr/bin/env bash
# End-to-end play of an animation by the real obwin under an X server: the canvas's Animate loads the
# control library from the program directory, plays a four-frame FLC written here in a window of the
# canvas (every frame seen on the X screen, in order) and stops at its end with one AnimStop. Without
# the library beside obwin the program still starts, has no Animate and logs why.
# Driven by obwin's CORVANE_TEST_ANIMATE hook; results are read from its CORVANE_TEST_STATE file.
# Usage: e2e_animate.sh <path of obwin>
set -uo pipefail
obwin="$1"

source "$(dirname "$0")/e2e_common.sh"

[ -f "$(dirname "$obwin")/libanimctl.so" ] || fail "no libanimctl.so beside obwin"

# A 64 x 40 FLC of four frames at 200 ms (played at 40 ms); frame k is filled with palette entry k + 1, whose colour is
# (50 (k+1), 200 - 20 (k+1), 255 - 40 (k+1)). Each frame: a 256-colour chunk and a byte-run chunk.
python3 - "$tmp/four.flc" <<'EOF' || fail "could not write the FLC"
import struct, sys
w, h, n, speed = 64, 40, 4, 200
def chunk(kind, data):
    if len(data) & 1:
        data += b'\0'
    return struct.pack('<IH', 6 + len(data), kind) + data
palette = bytearray(768)
for k in range(1, 256):
    palette[k * 3:k * 3 + 3] = bytes(((k * 50) & 255, (200 - k * 20) & 255, (255 - k * 40) & 255))
frames, offsets = b'', []
for f in range(n):
    rows = b''.join(bytes((1, w, f + 1)) for _ in range(h))   # one packet a row: a run of w
    body = chunk(4, struct.pack('<HBB', 1, 0, 0) + bytes(palette)) + chunk(15, rows)
    offsets.append(128 + len(frames))
    frames += struct.pack('<IHHHHHH', 16 + len(body), 0xF1FA, 2, 0, 0, 0, 0) + body
header = struct.pack('<IHHHHHHIH', 128 + len(frames), 0xAF12, n, w, h, 8, 3, speed, 0).ljust(26, b'\0')
header = (header + struct.pack('<HH', 1, 1)).ljust(80, b'\0') + struct.pack('<II', offsets[0], offsets[1])
open(sys.argv[1], 'wb').write(header.ljust(128, b'\0') + frames)
EOF

# 1. The play.
CORVANE_TEST_PROMPTER="$tmp/play.msg" CORVANE_TEST_STATE="$tmp/play.state" CORVANE_TEST_ANIMATE="$tmp/four.flc" \
  timeout 20 "$obwin"
rc=$?
[ "$rc" -ne 124 ] || fail "obwin did not end after the animation"
[ "$rc" -eq 0 ] || fail "obwin ended with $rc: $(grep '^animate' "$tmp/play.state" 2>/dev/null)"
grep -qx 'title=Corvane' "$tmp/play.state" || fail "the program did not start: $(head -3 "$tmp/play.state")"
expect() {
  grep -qx "animate $1" "$tmp/play.state" || fail "expected '$1', got: $(grep "^animate ${1%%=*}=" "$tmp/play.state")"
}
expect 'failures=0'
expect 'ended=1'
# One stop, at the end of the play (reason 0), after one frame event a frame.
expect 'AnimStop=1|0'
expect 'AnimFrame=4'
expect 'FrameCount=4'
expect 'PositionFrame=3'
expect 'PositionLoop=0'
# A 64 x 40 window of the canvas at 40, 30, shown while it played.
expect 'Parent=canvas'
expect 'Left=40'
expect 'Top=30'
expect 'Width=64'
expect 'Height=40'
expect 'Visible=true'
# The four frames on the X screen, in order, the last one left standing.
expect 'colours=#32b4d7,#64a0af,#968c87,#c8785f'
ms="$(sed -n 's/^animate ms=//p' "$tmp/play.state")"
[ "${ms:-0}" -ge 120 ] && [ "${ms:-0}" -lt 600 ] || fail "four frames at 40 ms played in ${ms:-?} ms"
# Put away afterwards: off the canvas, hidden, nothing loaded.
expect 'after=-800|false|0'

# 2. Without the control library the program starts all the same, without Animate, and logs it.
mkdir -p "$tmp/bare"
cp "$obwin" "$(dirname "$obwin")/ob.ini" "$tmp/bare/"
CORVANE_TEST_PROMPTER="$tmp/bare.msg" CORVANE_TEST_STATE="$tmp/bare.state" CORVANE_TEST_ANIMATE="$tmp/four.flc" \
  timeout 20 "$tmp/bare/obwin"
rc=$?
[ "$rc" -eq 2 ] || fail "obwin without the library ended with $rc"
grep -qx 'title=Corvane' "$tmp/bare.state" || fail "obwin without the library did not start"
grep -qx 'animate control=none' "$tmp/bare.state" || fail "state: $(grep '^animate' "$tmp/bare.state")"
grep -q "^Animation control not loaded: $tmp/bare/libanimctl.so: " "$tmp/bare/ERROR.LOG" 2>/dev/null ||
  fail "error log: $(cat "$tmp/bare/ERROR.LOG" 2>/dev/null)"

echo "PASS"
