#!/usr/bin/env bash
# Records what the game plays through the real SDL sound device during a race with the throttle
# and the gun held, and prints the level of the recording: peak and RMS in dBFS and the number of
# samples at full scale.
#
# Usage: scripts/record_audio.sh [build-dir] [seconds] [output.raw]
# The build folder holds the game (velbrix) and its generated Data. The game runs under Xvfb
# with SDL's disk audio driver, which writes the mixer's output (44100 Hz, 16-bit stereo) to a
# file; xdotool presses the keys. Needs xvfb-run and xdotool (Debian: xvfb, xauth, xdotool).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-20}"
output="${3:-}"

for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "record_audio: $tool is missing" >&2; exit 1; }
done
[ -x "$build/velbrix" ] || { echo "record_audio: no game in $build" >&2; exit 1; }
[ -f "$build/Data/Res/Sounds.dxw" ] || { echo "record_audio: no Data in $build" >&2; exit 1; }

# The game runs in a folder of its own, so that its saved options and scores stay out of the
# build; a first start has music and sound on.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data"
cp -r "$build/Data/Res" "$build/Data/Music" "$work/Data/"
raw="${output:-$work/race.raw}"
rm -f "$raw"

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
# Runs inside the X server: starts the game, gets into a race and holds Up and Space.
set -euo pipefail
cd "$1"
seconds="$2"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$3" ./velbrix >game.log 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --pid "$game" 2>/dev/null | tail -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "record_audio: the game opened no window" >&2; kill "$game"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The main menu slides in; Enter starts a game, Enter again takes the first car, then the race
# shows its intro before the car may drive.
sleep 4
xdotool key Return
sleep 1
xdotool key Return
sleep 3
# Where the race begins in the recording: everything before it is cut away.
stat -c %s "$3" >start.bytes
xdotool keydown Up keydown space
sleep "$seconds"
xdotool keyup Up keyup space
kill "$game"
wait "$game" 2>/dev/null || true
DRIVE
chmod +x "$work/drive.sh"
cp "$build/velbrix" "$work/velbrix"

xvfb-run -a -s "-screen 0 1024x768x24" "$work/drive.sh" "$work" "$seconds" "$raw"

python3 - "$raw" "$(cat "$work/start.bytes")" "$seconds" <<'PY'
import math, struct, sys
path, start, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
data = open(path, "rb").read()
start -= start % 4
data = data[start:start + int(seconds * 44100) * 4]
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
if not samples:
    sys.exit("record_audio: nothing was recorded")
peak = max(abs(s) for s in samples)
rms = math.sqrt(sum(s * s for s in samples) / len(samples))
clipped = sum(1 for s in samples if s >= 32767 or s <= -32768)
db = lambda v: 20 * math.log10(max(v, 1) / 32768)
print("recorded %.1f s of the race" % (len(samples) / 2 / 44100))
print("peak %.1f dBFS, RMS %.1f dBFS, clipped samples %d" % (db(peak), db(rms), clipped))
PY
