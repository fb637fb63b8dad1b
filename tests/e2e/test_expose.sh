#!/usr/bin/env bash
# Covering and uncovering the window: another X client's window (xlogo) is
# mapped over the game's, which then shows xlogo's picture, and unmapped
# again; the game's window must show its own picture again (the game sends
# only what changed, but all of it after an expose). Twice, to see that the
# second expose is handled like the first. The clock is left out.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

readonly SIZE=${WIN_W}x${WIN_H}

covered() { ! shows "$want" "$SIZE"; }

start_xvfb
want=$(fit "$(render first first)" "$SIZE")
start_game
wait_window
wait_picture 5 "$want" "$SIZE" "before the cover"
info=$(xwininfo -id "$WINDOW")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")

for round in 1 2; do
  xlogo -geometry "${SIZE}+$x+$y" -bg white -fg black 2>"$E2E_OUT/xlogo.err" &
  cover=$!
  wait_until 5 "cover over the game's window ($round)" covered
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  wait_picture 5 "$want" "$SIZE" "uncovered ($round)"
done
quit_with_escape
echo "the picture came back each time the cover went"
