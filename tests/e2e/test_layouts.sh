#!/usr/bin/env bash
# The first house falls to the key that carries A, on every keyboard layout:
# for each layout of the table the game starts afresh, and physical key codes
# (XTest) hit A one press at a time until the level row reads "Level 2". A key
# means the Latin letter the active layout gives it (A is keycode 24 on fr);
# a key that gives none (Cyrillic) means the letter at its US place (38); a
# switch of layout groups while the game runs counts from the next press.
source "$(dirname "$0")/lib.sh"

: "${X11_KEYS:?path of x11_keys}"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing (Debian: x11-xkb-utils; scripts/setup installs it)"

readonly ESCAPE_KEYCODE=9

# name, layouts, the group active at the start, the keycode of A; for a
# switch while running: the group switched to after 10 hits, and A's keycode
# there.
readonly CASES=(
  "us us 0 38"
  "de de 0 38"
  "fr fr 0 24"
  "ru ru 0 38"
  "us,ru-first us,ru 0 38"
  "us,ru-second us,ru 1 38"
  "us,fr-switched us,fr 0 38 1 24"
)

# look NAME: a screenshot; sets SHOT and WIDTH, the bar's. Fails, for the
# caller to look again, when no whole picture came.
look() {
  SHOT=$(grab "$1") && (($(stat -c %s "$SHOT") == WIN_W * WIN_H * 3)) || return 1
  WIDTH=$(bar_width "$SHOT")
}

level2_shown() { same_image "$(crop "$SHOT" 56x16+0+100)" "$level2"; }

# hit KEYCODE NAME: one press, then screenshots until it shows: the bar 5
# pixels shorter (3 or 4 if damage ebbed meanwhile) or the house fallen.
# Sets FELL when it fell.
hit() {
  local before=$WIDTH looks=0 deadline
  "$X11_KEYS" tap "$1"
  deadline=$(($(now_ms) + 10000))
  while ! { look "$2" && looks=$((looks + 1)) && { ((WIDTH <= before - 3)) || level2_shown; }; }; do
    (($(now_ms) < deadline)) ||
      fail "no hit by keycode $1 within 10 s ($2): the bar was at $before pixels before it, at $WIDTH in the last of $looks screenshots after it"
    sleep 0.01
  done
  FELL=0
  if level2_shown; then FELL=1; fi
}

# hits KEYCODE LIMIT NAME: presses until the house falls, at most LIMIT.
# Sets PRESSES, how many it took.
hits() {
  local keycode=$1 limit=$2 name=$3
  FELL=0
  while ((FELL == 0)); do
    ((PRESSES < limit)) || fail "$name: no \"Level 2\" after $PRESSES presses"
    PRESSES=$((PRESSES + 1))
    hit "$keycode" "$name-$PRESSES"
  done
}

start_xvfb -noreset
level2=$(crop "$(render level2 hits 21)" 56x16+0+100)
for row in "${CASES[@]}"; do
  read -r name layouts group a_key switch_to a_key_after <<<"$row"
  setxkbmap -layout "$layouts" || fail "setxkbmap -layout $layouts failed"
  "$X11_KEYS" group "$group" || fail "$name: could not lock layout group $group"
  start_game
  wait_window
  wait_until 5 "frame with a full bar ($name)" eval 'look "$name-start" && ((WIDTH == 100))'
  PRESSES=0
  if [[ -n ${switch_to:-} ]]; then
    for ((i = 0; i < 10; i++)); do
      PRESSES=$((PRESSES + 1))
      hit "$a_key" "$name-$PRESSES"
    done
    "$X11_KEYS" group "$switch_to" || fail "$name: could not switch to layout group $switch_to"
    a_key=$a_key_after
  fi
  hits "$a_key" 40 "$name"
  # Each press showed as a hit of its own; damage ebbing meanwhile may take more.
  ((PRESSES >= 21)) || fail "$name: the house fell after $PRESSES hits; it takes 21 at least"
  "$X11_KEYS" tap "$ESCAPE_KEYCODE"
  wait_game_exit 5
  ((GAME_CODE == 0)) || fail "$name: after Escape the game ended with exit code $GAME_CODE"
  echo "$name: \"Level 2\" after $PRESSES presses of keycode $a_key; Escape ended the game"
done
