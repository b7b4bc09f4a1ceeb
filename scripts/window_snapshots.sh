#!/usr/bin/env bash
# Starts the game on a virtual display, resizes its window and takes a picture of the window at
# each size: the 4:3 picture should fill the window's height or width with black bars beside it.
# Usage: scripts/window_snapshots.sh BUILD-DIR OUT-DIR [WIDTHxHEIGHT...]
# Needs xvfb-run, xdotool, xwd and netpbm (xwdtopnm, pnmtopng).
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
out="$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)"
shift 2
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(1600x1200 1000x600)

# A data folder of its own, so that the player's settings and saves are not touched.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Data"
ln -s "$build/Data/Res" "$work/Data/Res"
ln -s "$build/Data/Music" "$work/Data/Music"

cat >"$work/shoot.sh" <<SHOOT
#!/usr/bin/env bash
set -euo pipefail
SDL_AUDIODRIVER=dummy "$build/velbrix" --data "$work" --window ${SCALE:+--scale $SCALE} &
game=\$!
for _ in \$(seq 100); do
  window=\$(xdotool search --name '^Velbrix\$' 2>/dev/null | head -1 || true)
  [ -n "\$window" ] && break
  sleep 0.1
done
[ -n "\$window" ] || { echo "no game window" >&2; kill \$game; exit 1; }
sleep 2
for size in ${sizes[*]}; do
  xdotool windowmove "\$window" 0 0 windowsize "\$window" "\${size%x*}" "\${size#*x}"
  sleep 1.5
  # The whole screen (a window's own picture comes out with its colours swapped), cut to the
  # window in its corner.
  xwd -root -silent | xwdtopnm 2>/dev/null |
    pnmcut -left 0 -top 0 -width "\${size%x*}" -height "\${size#*x}" | pnmtopng >"$out/window-\$size\${SCALE:+-\$SCALE}.png"
done
# Ended as the system ends it: the game leaves as its exit question would, and keeps the size.
kill \$game
wait \$game || true
SHOOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 1800x1300x24" "$work/shoot.sh"
cat "$work/Data/Save/settings.ini" 2>/dev/null | grep -E '^window_' || true
ls "$out"
