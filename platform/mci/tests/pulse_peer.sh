#!/usr/bin/env bash
# Peer check of the sound output: a private PulseAudio server with a null sink, whose monitor parec
# records while corvane_mciplay plays a tone made by ffmpeg; the recorded tone must last as long as the
# wave file. Skips (77) when pulseaudio, parec or ffmpeg is missing.
set -u
player="$1"
for tool in pulseaudio parec ffmpeg; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
pulse_pid=""; rec_pid=""
cleanup() {
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config" PULSE_RUNTIME_PATH="$work/pulse"
export PULSE_SERVER="unix:$work/native"
mkdir -p "$work/config" "$work/pulse"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
  --load="module-native-protocol-unix socket=$work/native auth-anonymous=1" \
  --load="module-null-sink sink_name=peer rate=44100 channels=1" \
  --load="module-always-sink" >"$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do [ -S "$work/native" ] && break; sleep 0.1; done
[ -S "$work/native" ] || { echo "skipped: the PulseAudio server did not start"; cat "$work/pulse.log"; exit 77; }
pactl set-default-sink peer >/dev/null 2>&1 || true

ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=1000:sample_rate=44100:duration=0.8" "$work/tone.wav" || exit 1
parec -d peer.monitor --raw --format=s16le --rate=44100 --channels=1 >"$work/rec.raw" 2>/dev/null &
rec_pid=$!
# Until the recording runs (its first bytes have arrived).
for _ in $(seq 100); do [ -s "$work/rec.raw" ] && break; sleep 0.05; done
sleep 0.5
QT_QPA_PLATFORM=offscreen timeout 20 "$player" "$work/tone.wav" >"$work/took.txt" || { echo "player failed"; exit 1; }
sleep 0.3
kill "$rec_pid"; wait "$rec_pid" 2>/dev/null; rec_pid=""

# The length of the recorded tone: samples above a quarter of full scale, first to last.
python3 - "$work/rec.raw" "$work/took.txt" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
samples = struct.unpack('<%dh' % (len(data) // 2), data[: len(data) // 2 * 2])
loud = [i for i, s in enumerate(samples) if abs(s) > 2000]
took = int(open(sys.argv[2]).read().strip())
if not loud or loud[0] < 441:
    print('no whole tone was recorded'); sys.exit(1)
ms = (loud[-1] - loud[0]) * 1000.0 / 44100
print('recorded tone: %.0f ms, play took %d ms' % (ms, took))
# The server may hold the first buffer back a while; the tone itself must keep its length.
ok = abs(ms - 800) <= 25 and 780 <= took <= 3000
sys.exit(0 if ok else 1)
PY
