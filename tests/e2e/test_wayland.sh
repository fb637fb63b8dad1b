#!/usr/bin/env bash
# The game on Wayland alone (WAYLAND_DISPLAY set, DISPLAY not): weston with
# its X11 backend in the test's own Xvfb, the game its client. A screenshot of
# the X server shows the game's first frame, pixel for pixel, somewhere in
# weston's output (weston places new windows where it likes), under a title
# bar that the game draws itself (libdecor: dark, with the title in light
# letters); a press of A shows on the bar, and Escape, sent to weston's X
# window, ends the game with 0; the game says nothing on stderr (no library
# complaining of a missing plugin). The clock is left out of the comparisons.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

command -v weston >/dev/null || fail "weston is not installed (scripts/setup installs it)"
readonly OUT_W=1024 OUT_H=768 SOCKET=strohwind-test

WESTON_PID=""
stop_weston() {
  if [[ -n $WESTON_PID ]]; then
    kill "$WESTON_PID" 2>/dev/null || true
    wait "$WESTON_PID" 2>/dev/null || true
  fi
  e2e_cleanup
}
trap stop_weston EXIT

weston_window() {
  WESTON_WINDOW=$(xdotool search --classname '^weston' 2>/dev/null | head -n 1)
  [[ -n $WESTON_WINDOW ]]
}

# Where the first frame lies on the screen: sets AT_X and AT_Y.
found() {
  game_running || fail "the game ended while its picture was awaited"
  grab_exact screen root || return 1
  local at
  at=$("$FIND_PICTURE" "$GRABBED" ${SCREEN_W} ${SCREEN_H} "$want" ${WIN_W} ${WIN_H} "$CLOCK_RECT") || return 1
  read -r AT_X AT_Y <<<"$at"
}

# The game's client area as it is now, at AT_X, AT_Y; prints its path.
client_area() {
  grab_exact screen root
  convert -size ${SCREEN_W}x${SCREEN_H} -depth 8 "rgb:$GRABBED" -crop "${WIN_W}x${WIN_H}+$AT_X+$AT_Y" +repage \
    -depth 8 "rgb:$E2E_OUT/client.rgb"
  echo "$E2E_OUT/client.rgb"
}

hit_shown() { (($(bar_width "$(client_area)") < 100)); }

start_xvfb -noreset
export XDG_RUNTIME_DIR=$E2E_OUT/runtime XDG_CONFIG_HOME=$E2E_OUT/config # weston's socket; no weston.ini
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir "$XDG_CONFIG_HOME"
weston --backend=x11-backend.so --use-pixman --socket=$SOCKET --width=$OUT_W --height=$OUT_H \
  >"$E2E_OUT/weston.log" 2>&1 &
WESTON_PID=$!
wait_until 10 "weston's socket (see $E2E_OUT/weston.log)" test -S "$XDG_RUNTIME_DIR/$SOCKET"
wait_until 10 "weston's X window" weston_window
# Weston draws the pointer where the X pointer was last seen in its window:
# on its panel at the top, away from any client window.
xdotool mousemove --window "$WESTON_WINDOW" $((OUT_W - 24)) 8
xdotool windowfocus "$WESTON_WINDOW"

want=$(render first first)
WAYLAND_DISPLAY=$SOCKET env -u DISPLAY "$STROHWIND" >"$E2E_OUT/game.out" 2>"$E2E_OUT/game.err" &
GAME_PID=$!
wait_until 10 "the game's first frame on the screen" found
echo "the first frame shows at $AT_X,$AT_Y of weston's output"

# The title bar: the 16 rows above the client area, mostly one dark colour,
# with light letters.
convert -size ${SCREEN_W}x${SCREEN_H} -depth 8 "rgb:$GRABBED" -crop "${WIN_W}x16+$AT_X+$((AT_Y - 20))" +repage \
  "$E2E_OUT/title.png"
read -r count r g b < <(convert "$E2E_OUT/title.png" -format %c histogram:info:- | sort -rn | head -n 1 |
  sed 's/^ *\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/')
light=$(convert "$E2E_OUT/title.png" -fx 'r>0.75&&g>0.75&&b>0.75' -format '%[fx:int(mean*w*h)]' info:)
((count * 100 >= WIN_W * 16 * 40 && r < 64 && g < 64 && b < 64 && light >= 200)) ||
  fail "no title bar above the client area (see $E2E_OUT/title.png): most common colour $r,$g,$b in $count pixels, $light light pixels"

xdotool key --window "$WESTON_WINDOW" a
wait_until 5 "the press of A on the bar" hit_shown
xdotool key --window "$WESTON_WINDOW" Escape
wait_game_exit 5
((GAME_CODE == 0)) || fail "after Escape the game ended with exit code $GAME_CODE"
[[ ! -s $E2E_OUT/game.err ]] || fail "the game wrote on stderr: $(<"$E2E_OUT/game.err")"
echo "title bar, the press of A and Escape seen; nothing on stderr"
