#!/usr/bin/env bash
# realtime
# The real window's first frame equals, pixel for pixel, the first frame that
# the game renders on the scripted backend.
#
# With no key pressed, the picture stays the same until the game clock's
# first step (frame 62, about 1 s); after it only the clock in the level row
# differs. So screenshots are taken until one equals the first frame; one
# that differs only from the clock on ("0s von 50s)", x 120 on, rows 100..115)
# came too late, on a busy machine, and the run is tried again, twice. Any
# other picture (a black window before the first frame, or a wrong one) is
# taken again, for at most 5 s.
source "$(dirname "$0")/lib.sh"

readonly CLOCK_FROM=120,100 CLOCK_TO=729,115

window_gone() { ! xwininfo -id "$WINDOW" >/dev/null 2>&1; }

start_xvfb
want=$(render first first)
want_before_clock=$(blank "$want" $CLOCK_FROM $CLOCK_TO)

for run in 1 2 3; do
  start_game
  wait_window
  tries=0
  while :; do
    got=$(grab shot$run)
    tries=$((tries + 1))
    if same_image "$got" "$want"; then
      echo "run $run: screenshot $tries, $(($(now_ms) - WINDOW_SEEN_MS)) ms after the window was found, equals the first frame"
      quit_with_escape
      exit 0
    fi
    if same_image "$(blank "$got" $CLOCK_FROM $CLOCK_TO)" "$want_before_clock"; then
      # The timer starts after the game does: frame 63 cannot show before 1008 ms.
      (($(now_ms) >= GAME_STARTED_MS + 63 * 16)) && break
      report_mismatch "$got" "$want"
      fail "the clock of the first frame is wrong"
    fi
    if (($(now_ms) > GAME_STARTED_MS + 5000)); then
      report_mismatch "$got" "$want"
      fail "no screenshot in 5 s equals the first frame"
    fi
  done
  echo "run $run: screenshot $tries, $(($(now_ms) - WINDOW_SEEN_MS)) ms after the window was found, came after the clock's first step"
  kill_game
  wait_until 2 "end of the killed game's window" window_gone
done
report_mismatch "$got" "$want"
fail "the screenshots came too late in all 3 runs: the machine is too busy for this test"
