#!/usr/bin/env bash
# The game installed as a distribution installs it (cmake --install into a staging folder),
# checked from the outside.
#
#   installed.sh play BUILD SOURCE    a player with a fresh home, in a folder of their own, plays
#                                     a game to the high-score table, starts the game again and
#                                     finds the result kept in their own folder
#   installed.sh files BUILD SOURCE   the desktop entry, the metainfo, the icons and the manual
#                                     page pass the distribution's checks
#
# Ends with 77 (skipped) when a tool it needs is missing, after saying which.
set -euo pipefail
mode="${1:?play or files}"
build="$(cd "${2:?build folder}" && pwd)"
source="$(cd "${3:?source folder}" && pwd)"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
prefix="$stage/root/usr"
app_id="io.github.velbrix.Velbrix"
version="$(sed -n 's/^project(Velbrix VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIP: $*"
  exit 77
}

# Writes the script $1, which starts the installed game in a window (below the command given
# after $3, such as strace, when there is one), waits until it has made its settings in the
# player's folder $2, then ends it as the system ends it; the game's standard error goes to $3.
write_start() {
  local file="$1" user="$2" errors="$3"
  shift 3
  local spy=("$@")
  cat >"$file" <<START
#!/usr/bin/env bash
SDL_AUDIODRIVER=dummy ${spy[*]} "$prefix/bin/velbrix" --window 2>>"$errors" &
game=\$!
for _ in \$(seq 400); do
  [ -f "$user/settings.ini" ] && break
  kill -0 \$game 2>/dev/null || break
  sleep 0.1
done
sleep 1
# The game itself, below strace when it watches.
target=\$game
for _ in \$(seq 50); do
  [ "${#spy[@]}" -gt 0 ] || break
  child=\$(cat /proc/\$game/task/\$game/children 2>/dev/null || true)
  [ -n "\$child" ] && { target=\${child%% *}; break; }
  sleep 0.1
done
# Ended as the system ends it: the game leaves as its exit question would.
kill -TERM \$target 2>/dev/null
for _ in \$(seq 300); do
  kill -0 \$game 2>/dev/null || break
  sleep 0.1
done
kill -KILL \$target 2>/dev/null && echo "the game did not end when told to" >&2
wait \$game
START
  chmod 755 "$file"
}

play() {
  local home="$stage/home" work="$stage/elsewhere"
  local user="$home/.local/share/velbrix"
  mkdir -p "$home" "$work"
  # The player: a home of their own, no XDG_DATA_HOME, started from a folder without Data/.
  as_player() { (cd "$work" && env -i PATH="$PATH" HOME="$home" "$@"); }
  local script="$source/tests/golden/game_over_and_send/input.script"
  # The first car, throttle and gun held until the last life is lost with 590 points, which
  # beat the new table's 500; the name "Ada" is typed, and sending fails at once.
  local game=(--seed 0 --fps 25 --frames 10800 --input "$script"
    --score-server http://127.0.0.1:9)

  as_player "$prefix/bin/velbrix-run" "${game[@]}" --trace "$stage/first.tsv" >/dev/null
  awk -F'\t' '$3 == 5 { found = 1 } END { exit !found }' "$stage/first.tsv" ||
    fail "the first game never asked for a name"
  grep -aqx $'Ada\r' "$user/hs" || fail "no result in $user/hs"
  grep -aA1 $'^Ada\r$' "$user/hs" | grep -aqx $'590\r' || fail "Ada's score is not 590"
  [ -f "$user/options" ] || fail "no options file in $user"
  [ -z "$(ls -A "$work")" ] || fail "files written in the working folder: $(ls -A "$work")"
  [ ! -e "$prefix/share/velbrix/Data/Save" ] || fail "saves written beside the installed data"

  # The real game, under a virtual display: it reads the table from the player's folder, makes
  # the settings file there, and saves nowhere else.
  if ! command -v xvfb-run >/dev/null; then
    skip "xvfb-run is missing (package xvfb): the installed runner played and saved, the" \
      "installed game was not started"
  fi
  local spy=()
  if command -v strace >/dev/null; then
    spy=(strace -f -qq -e trace=openat -o "$stage/opened.txt")
  else
    echo "strace is missing: the game's reading of the table is shown by its saves alone"
  fi
  write_start "$stage/start.sh" "$user" "$stage/game.err" "${spy[@]}"
  local status=0
  as_player xvfb-run -a -s "-screen 0 1024x768x24" "$stage/start.sh" || status=$?
  [ "$status" -eq 0 ] || fail "the installed game ended with status $status: $(cat "$stage/game.err")"
  [ -f "$user/settings.ini" ] || fail "no settings file in $user"
  grep -aA1 $'^Ada\r$' "$user/hs" | grep -aqx $'590\r' || fail "the result is gone from $user/hs"
  [ "$(find "$stage" -name hs | wc -l)" -eq 1 ] || fail "tables saved elsewhere: $(find "$stage" -name hs)"
  [ -z "$(ls -A "$work")" ] || fail "files written in the working folder: $(ls -A "$work")"
  if [ "${#spy[@]}" -gt 0 ]; then
    grep -q "openat(.*\"$user/hs\", O_RDONLY[^=]*= [0-9]" "$stage/opened.txt" ||
      fail "the installed game did not read $user/hs"
  fi

  # Started again, the same game ends with 590 points, which no longer beat the table read
  # back (its lowest is Ada's 590): no name is asked for.
  as_player "$prefix/bin/velbrix-run" "${game[@]}" --trace "$stage/second.tsv" >/dev/null
  awk -F'\t' '$3 == 5 { found = 1 } END { exit found }' "$stage/second.tsv" ||
    fail "the second game asked for a name: the table was not read back"
  [ "$(grep -ac $'^Ada\r$' "$user/hs")" -eq 1 ] || fail "the result was entered twice"
  echo "played, saved in $user, read back by the game and the runner"
  ordinary_user
}

# An ordinary user whose XDG_DATA_HOME is set but empty, as some desktops leave it: the runner's
# table and the game's settings go to ~/.local/share/velbrix, and nothing is made outside the
# home. Needs root to become that user.
ordinary_user() {
  if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "not root: no ordinary user to play as"
    return
  fi
  local home="$stage/plain-home" work="$stage/plain-work" nobody=65534
  local user="$home/.local/share/velbrix"
  mkdir -p "$home" "$work"
  chown "$nobody:$nobody" "$home" "$work"
  chmod 755 "$stage"
  install -m 666 /dev/null "$stage/plain.err"
  local at_root_before
  at_root_before=$(ls -A /)
  as_nobody() {
    (cd "$work" && env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME= \
      setpriv --reuid=$nobody --regid=$nobody --clear-groups "$@")
  }
  # The script where that user may read it.
  install -m 644 "$source/tests/golden/game_over_and_send/input.script" "$stage/plain.script"
  as_nobody "$prefix/bin/velbrix-run" --seed 0 --fps 25 --frames 10800 --input "$stage/plain.script" \
    --score-server http://127.0.0.1:9 >/dev/null 2>>"$stage/plain.err" ||
    fail "the ordinary user's run failed: $(cat "$stage/plain.err")"
  grep -aqx $'Ada\r' "$user/hs" || fail "no result in $user/hs: $(cat "$stage/plain.err")"
  if command -v xvfb-run >/dev/null; then
    write_start "$stage/plain.sh" "$user" "$stage/plain.err"
    as_nobody xvfb-run -a -s "-screen 0 1024x768x24" "$stage/plain.sh" ||
      fail "the ordinary user's game failed: $(cat "$stage/plain.err")"
    [ -f "$user/settings.ini" ] || fail "the game made no settings in $user: $(cat "$stage/plain.err")"
  fi
  [ "$(ls -A /)" = "$at_root_before" ] || fail "made at the filesystem's root: $(ls -A /)"
  [ -z "$(ls -A "$work")" ] || fail "files written in the working folder: $(ls -A "$work")"
  echo "an ordinary user with XDG_DATA_HOME empty played and saved in $user"
}

files() {
  local desktop="$prefix/share/applications/$app_id.desktop"
  local metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
  for f in "$desktop" "$metainfo" "$prefix/bin/velbrix" "$prefix/bin/velbrix-run" \
    "$prefix/share/velbrix/Data/Res/Res1.dxg" "$prefix/share/velbrix/Data/Music/Race.xm" \
    "$prefix/share/man/man6/velbrix.6.gz" "$prefix/share/man/man6/velbrix-run.6.gz" \
    "$prefix/share/doc/velbrix/LICENSE" \
    "$prefix/share/doc/velbrix/README.md" "$prefix/share/doc/velbrix/copyright"; do
    [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
  done
  for size in 16 22 24 32 48 64 128 256; do
    local icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    # The PNG header's width and height.
    local side
    side=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$side" = "${size}x$size" ] || fail "the ${size}x$size icon is $side"
  done
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
  [ "$("$prefix/bin/velbrix" --version)" = "Velbrix $version" ] || fail "velbrix --version"
  gzip -dc "$prefix/share/man/man6/velbrix.6.gz" | grep -q "\"Velbrix $version\"" ||
    fail "the manual's version"
  # The copyright file carries the licence's text.
  grep -q "^ Permission is hereby granted" "$prefix/share/doc/velbrix/copyright" ||
    fail "the copyright file lacks the licence"

  local missing=()
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
  else
    missing+=("desktop-file-validate (package desktop-file-utils)")
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
  else
    missing+=("appstreamcli (package appstream)")
  fi
  if command -v groff >/dev/null; then
    local warnings page
    for page in velbrix velbrix-run; do
      warnings=$(gzip -dc "$prefix/share/man/man6/$page.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
      [ -z "$warnings" ] || fail "the manual page of $page: $warnings"
    done
  fi
  [ "${#missing[@]}" -eq 0 ] || skip "missing: ${missing[*]}; the rest passed"
  echo "installed files pass"
}

"$mode"
