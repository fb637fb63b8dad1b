# shellcheck shell=bash
# Screenshots at any size and depth, for the tests of the window's picture;
# sourced after lib.sh. From ctest: X11_GRAB and FIND_PICTURE.
: "${X11_GRAB:?path of x11_grab}"
: "${FIND_PICTURE:?path of find_picture}"

readonly CLOCK_RECT=120,100,729,115 # the level row's clock, which steps each game second

# grab_exact NAME [WINDOW]: a screenshot of WINDOW (the game's unless given;
# "root" for the screen) as raw RGB in $E2E_OUT/NAME.rgb, exact at any depth.
# Sets GRABBED (its path) and GRAB_SIZE (WxH); false when it cannot be taken.
grab_exact() {
  local size
  GRABBED=$E2E_OUT/$1.rgb
  size=$("$X11_GRAB" "${2:-$WINDOW}" "$GRABBED" 2>>"$E2E_OUT/grab.err") || return 1
  GRAB_SIZE=${size/ /x}
}

# fit IN.rgb WxH [NAME]: a 730x220 window picture cut or widened with black
# to WxH, as a window of that size shows it, with the clock blanked; prints
# its path.
fit() {
  local out=$E2E_OUT/${3:-want_$2}.rgb x0 y0 x1 y1
  IFS=, read -r x0 y0 x1 y1 <<<"$CLOCK_RECT"
  convert -size ${WIN_W}x${WIN_H} -depth 8 "rgb:$1" -background black -gravity NorthWest -extent "$2" \
    -fill black -draw "rectangle $x0,$y0 $x1,$y1" -depth 8 "rgb:$out"
  echo "$out"
}

# without_clock IN.rgb WxH: the same picture with the clock blanked, beside IN.
without_clock() {
  local out=${1%.rgb}.noclock.rgb x0 y0 x1 y1
  IFS=, read -r x0 y0 x1 y1 <<<"$CLOCK_RECT"
  convert -size "$2" -depth 8 "rgb:$1" -fill black -draw "rectangle $x0,$y0 $x1,$y1" -depth 8 "rgb:$out"
  echo "$out"
}

# shows WANT.rgb WxH: whether the game's window now shows WANT (clock blanked)
# at that size. Fails the test when the game has ended.
shows() {
  game_running || fail "the game ended (exit code $(wait "$GAME_PID"; echo $?)) while its picture was awaited"
  grab_exact now || return 1
  [[ $GRAB_SIZE == "$2" ]] && same_image "$(without_clock "$GRABBED" "$2")" "$1"
}

# wait_picture SECONDS WANT.rgb WxH WHAT: waits until the window shows WANT;
# after SECONDS fails the test, saving the last screenshot beside WANT.
wait_picture() {
  local deadline=$(($(now_ms) + $1 * 1000))
  until shows "$2" "$3"; do
    if (($(now_ms) > deadline)); then
      [[ ${GRAB_SIZE:-} == "$3" ]] && report_mismatch "$(without_clock "$GRABBED" "$3")" "$2" "$3"
      fail "$4: the window (${GRAB_SIZE:-not grabbed}) does not show the picture within $1 s"
    fi
    sleep 0.01
  done
}

# stop_xvfb: ends the test's X server and waits for it.
stop_xvfb() {
  kill -TERM "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}
