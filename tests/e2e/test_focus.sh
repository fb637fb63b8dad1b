#!/usr/bin/env bash
# A key held while the focus goes to another application and back is one
# press, however often the focus comes back: A is held down (one hit), then a
# second X client takes the focus and gives it back ten times, each time
# until the held key's repeats reach the game's window again (the system
# hands them over as new downs); the last time A is released and pressed
# again in the other window, so that it is down as the focus returns. Then a
# fresh press of A must take exactly one hit's 5 pixels off the bar from
# where the first hit left it, give back the damage that ebbed meanwhile.
source "$(dirname "$0")/lib.sh"

: "${X11_KEYS:?path of x11_keys}"

readonly A_KEYCODE=38 FRAME_MS=16 DECAY_FRAMES=26 ROUND_TRIPS=10

# look NAME: a screenshot; sets WIDTH (the bar's), and LOOKED and LOOK_DONE,
# between which the window was read. Fails, for the caller to look again,
# when no whole picture came.
look() {
  local shot
  LOOKED=$(now_ms)
  shot=$(grab "$1") && (($(stat -c %s "$shot") == WIN_W * WIN_H * 3)) || return 1
  LOOK_DONE=$(now_ms)
  WIDTH=$(bar_width "$shot")
}

# The most decay steps that can show in MS milliseconds.
max_decays() { echo $((($1 / FRAME_MS + 2 + DECAY_FRAMES - 1) / DECAY_FRAMES)); }

start_xvfb
start_game
wait_window
wait_until 5 "frame with a full bar" eval 'look start && ((WIDTH == 100))'

"$X11_KEYS" down "$A_KEYCODE"
wait_until 5 "the hit of A held down" eval 'look held && ((WIDTH <= 97))'
first=$WIDTH since=$LOOKED
echo "A held down: bar at $first pixels"

trips=()
for ((i = 1; i < ROUND_TRIPS; i++)); do trips+=(steal back 2); done
trips+=(steal up "$A_KEYCODE" down "$A_KEYCODE" back 2 up "$A_KEYCODE")
"$X11_KEYS" "${trips[@]}" || fail "the focus round trips with A held did not complete"
has_focus || fail "the game's window did not get the focus back"

# A fresh press; once it shows, every message before it has been handled.
wait_until 5 "a screenshot" look before
before=$WIDTH
"$X11_KEYS" tap "$A_KEYCODE"
wait_until 10 "the hit of a fresh press of A" eval 'look after && ((WIDTH <= before - 3))'
least=$((first - 5)) most=$((first - 5 + $(max_decays $((LOOK_DONE - since)))))
((least <= WIDTH && WIDTH <= most)) ||
  fail "A held over $ROUND_TRIPS focus round trips, then pressed once more, took the bar from $first to $WIDTH pixels, not $least..$most: $(((least - WIDTH + 4) / 5)) hits too many"
echo "after $ROUND_TRIPS focus round trips and one more press: bar from $first to $WIDTH pixels (allowed $least..$most) in $((LOOK_DONE - since)) ms"

quit_with_escape
