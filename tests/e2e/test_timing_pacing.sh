#!/usr/bin/env bash
# realtime
# The frame clock keeps time: with no key, level 1 times out in frame 3051,
# 3051 x 16 ms after the timer starts, and the end screen is held 1000 ms:
# the window goes 49.816 s after the timer started, and the game ends with
# exit code 0. At 60 frames a second instead of 62.5 it would take 51.85 s.
# Inside the end screen's second, the window shows the end screen and
# nothing else.
#
# The timer starts right after the window is mapped and painted black; the
# first frame is shown on its first tick, 16 ms later. x11_lifetime sees that
# frame within a millisecond or so, which makes it a closer mark of the
# timer's start than the map, which comes some 10 to 60 ms earlier.
source "$(dirname "$0")/lib.sh"

: "${X11_LIFETIME:?path of x11_lifetime}"

readonly FRAME_MS=16 TIMEOUT_FRAME=3051 END_SCREEN_MS=1000
readonly WANT_MS=$((TIMEOUT_FRAME * FRAME_MS + END_SCREEN_MS))
# The game cannot be early: its timer thread sleeps until start + k x 16 ms.
# It can be late: a pass that ends after the next tick has come loses that
# tick and adds 16 ms, which a busy machine does now and then. 25 ms early
# covers a late look at the first frame; 100 ms late, six lost ticks. A timer
# that reschedules each tick from its firing (0.9 % slow here) would be some
# 450 ms late, and 60 passes a second 2034 ms.
readonly EARLY_MS=25 LATE_MS=100
# When to look: the middle of the end screen's second.
readonly LOOK_AT_MS=$((TIMEOUT_FRAME * FRAME_MS + END_SCREEN_MS / 2))

LIFETIME_PID=""
pacing_cleanup() {
  if [[ -n $LIFETIME_PID ]]; then kill "$LIFETIME_PID" 2>/dev/null || true; fi
  e2e_cleanup
}
trap pacing_cleanup EXIT

lifetime=$E2E_OUT/lifetime.txt
# field LINE N: the Nth word of the first line of lifetime.txt that begins with LINE.
field() { awk -v w="$1" -v n="$2" '$1 == w { print $n; exit }' "$lifetime"; }
has_line() { grep -q "^$1 " "$lifetime" || grep -qx "$1" "$lifetime"; }

start_xvfb
want=$(render want_end end 1)
"$X11_LIFETIME" $((WANT_MS / 1000 + 30)) >"$lifetime" 2>"$E2E_OUT/lifetime.err" &
LIFETIME_PID=$!
wait_until 5 "x11_lifetime listening" has_line ready
start_game
wait_until 10 "game window mapped" has_line mapped
mapped=$(field mapped 2) mapped_epoch=$(field mapped 3) WINDOW=$(field mapped 4)
wait_until 5 "first frame drawn" has_line drawn
timer=$(($(field drawn 2) - FRAME_MS)) timer_epoch=$(($(field drawn 3) - FRAME_MS))
echo "window $WINDOW mapped $((mapped_epoch - GAME_STARTED_MS)) ms after the start;" \
  "the timer started $((timer - mapped)) ms after the map"

# Sleep until the middle of the end screen, checking now and then that the
# game is still on.
look_at=$((timer_epoch + LOOK_AT_MS))
while (($(now_ms) < look_at - 1000)); do
  sleep 1
  game_running || fail "the game ended $(($(now_ms) - timer_epoch)) ms after its timer started"
done
left=$((look_at - $(now_ms)))
((left <= 0)) || sleep "$((left / 1000)).$(printf %03d $((left % 1000)))"
looked=$(now_ms)
xwd -silent -id "$WINDOW" >"$E2E_OUT/end.xwd" 2>/dev/null ||
  fail "no screenshot $((looked - timer_epoch)) ms after the timer started (the window is gone?)"
read_by=$(now_ms)
game_running || fail "the game ended before the screenshot was read ($((read_by - timer_epoch)) ms after the timer started)"

wait_game_exit 5
exited=$(now_ms)
((GAME_CODE == 0)) || fail "the game ended with exit code $GAME_CODE"
wait "$LIFETIME_PID" || fail "x11_lifetime saw no end of the window: $(cat "$E2E_OUT/lifetime.err")"
LIFETIME_PID=""
ended=$(field ended 2) how=$(field ended 4) ended_epoch=$(field ended 3)
[[ -n $ended && -n $mapped ]] || fail "x11_lifetime's report is incomplete: $(tr '\n' ' ' <"$lifetime")"

took=$((ended - timer))
diff=$((took - WANT_MS))
echo "pacing: timer start to window $how $took ms (wanted $WANT_MS, -$EARLY_MS..+$LATE_MS; off by $diff ms," \
  "$(awk -v d="$diff" -v w="$WANT_MS" 'BEGIN { printf "%+.3f %%", 100 * d / w }')); from the map" \
  "$((ended - mapped)) ms; the process was seen ended $((exited - ended_epoch)) ms later"
((diff >= -EARLY_MS)) ||
  fail "the game took $took ms from starting its timer to closing its window: $((-diff)) ms short of $WANT_MS"
((diff <= LATE_MS)) ||
  fail "the game took $took ms from starting its timer to closing its window: $diff ms more than $WANT_MS," \
    "as many as $((diff / FRAME_MS)) lost ticks (was the machine busy?) or a slow clock"

convert xwd:"$E2E_OUT/end.xwd" -depth 8 "rgb:$E2E_OUT/end.rgb"
same_image "$E2E_OUT/end.rgb" "$want" || {
  report_mismatch "$E2E_OUT/end.rgb" "$want"
  fail "the window $((looked - timer_epoch))..$((read_by - timer_epoch)) ms after the timer started is not the end screen"
}
echo "end screen shown, alone, $((looked - timer_epoch))..$((read_by - timer_epoch)) ms after the timer started"
