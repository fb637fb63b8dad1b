#!/usr/bin/env bash
# realtime
# The frame clock keeps time: with no key, level 1 times out in frame 3051,
# the end screen shows in its place and is held 1000 ms, and the game ends
# with exit code 0. Inside the end screen's second, the window shows the end
# screen and nothing else.
#
# x11_lifetime marks when the first frame shows (on the timer's first tick,
# 16 ms after it started), every change of the game's seconds on the screen
# (in the frames 62, 123, ... after 61 frames each) and the end screen. Every
# frame comes on a tick of the timer, which sleeps until start + k x 16 ms: so
# each of those moments lies a little after a multiple of 16 ms from the
# start. A busy machine may make the game miss ticks (a pass that ends after
# the next tick has come loses it), which shifts the later frames by whole
# ticks and keeps them on that grid. A timer that sleeps 16 ms from each of its
# ticks drifts off the grid (0.1 ms or more a tick), and one of 60 ticks a
# second (16.67 ms) drifts off it by 0.67 ms a tick: within some 20 changes of
# the seconds either has put most of them far off the grid.
source "$(dirname "$0")/lib.sh"

: "${X11_LIFETIME:?path of x11_lifetime}"

readonly FRAME_MS=16 TIMEOUT_FRAME=3051 END_SCREEN_MS=1000
readonly WANT_MS=$((TIMEOUT_FRAME * FRAME_MS))
# The end screen cannot come early: the game makes no frame before its tick.
# It may come late by whole lost ticks: on two cores with one busy and a
# build on both, 1 to 107 of them (16 to 1714 ms) were lost in a run. A tenth
# of the frames, 305 ticks, would be far more than that; a game that waited
# for two ticks a frame would lose 3051.
readonly EARLY_MS=25 LATE_MS=$((TIMEOUT_FRAME * FRAME_MS / 10))
# On the grid: the changes are to lie within a span of GRID_SPAN_MS of the
# 16 (the frame's own work, the look every millisecond), wherever that span
# lies: the first frame gives the timer's start only to a few ms. At least
# ON_GRID_PERCENT of them; changes spread over the 16 ms would put some 40 %
# in the best such span.
readonly GRID_SPAN_MS=6 ON_GRID_PERCENT=80
# The hold: from the end screen seen to the window gone.
readonly HOLD_LEAST_MS=990 HOLD_MOST_MS=1250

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
mapped_epoch=$(field mapped 3) WINDOW=$(field mapped 4)
wait_until 5 "first frame drawn" has_line drawn
timer=$(($(field drawn 2) - FRAME_MS))
echo "window $WINDOW mapped $((mapped_epoch - GAME_STARTED_MS)) ms after the start"

# Wait for the end screen, then look at it.
end_seen() { grep -q "^changed .* black$" "$lifetime"; }
while ! end_seen; do
  sleep 0.2
  game_running || fail "the game ended before its end screen was seen"
  (($(now_ms) - GAME_STARTED_MS < WANT_MS + LATE_MS + 10000)) || fail "no end screen"
done
looked=$(now_ms)
xwd -silent -id "$WINDOW" >"$E2E_OUT/end.xwd" 2>/dev/null || fail "no screenshot of the end screen (the window is gone?)"
read_by=$(now_ms)
game_running || fail "the game ended before the screenshot of its end screen was read"

wait_game_exit 5
((GAME_CODE == 0)) || fail "the game ended with exit code $GAME_CODE"
wait "$LIFETIME_PID" || fail "x11_lifetime saw no end of the window: $(cat "$E2E_OUT/lifetime.err")"
LIFETIME_PID=""
ended=$(field ended 2) end_epoch=$(awk '$1 == "changed" && $4 == "black" { print $3; exit }' "$lifetime")
end=$(awk '$1 == "changed" && $4 == "black" { print $2; exit }' "$lifetime")
[[ -n $ended && -n $end ]] || fail "x11_lifetime's report is incomplete: $(tr '\n' ' ' <"$lifetime")"

# Where the changes lie on the grid of ticks: (t - timer) mod 16, and how
# many of them the best span of GRID_SPAN_MS holds.
read -r steps on_grid span_from offsets < <(awk -v t0="$timer" -v w="$GRID_SPAN_MS" '
  $1 == "changed" { d[n++] = ($2 - t0) % 16; s = s (s == "" ? "" : ",") d[n - 1] }
  END {
    best = 0; from = 0
    for (c = 0; c < 16; c++) {
      k = 0
      for (i = 0; i < n; i++) if ((d[i] - c + 16) % 16 < w) k++
      if (k > best) { best = k; from = c }
    }
    print n + 0, best, from, s
  }' "$lifetime")
took=$((end - timer)) hold=$((ended - end))
late=$((took - WANT_MS))
echo "pacing: the end screen $took ms after the timer started (wanted $WANT_MS, -$EARLY_MS..+$LATE_MS;" \
  "off by $late ms, $(((late + FRAME_MS / 2) / FRAME_MS)) ticks); held $hold ms"
echo "grid: $on_grid of $steps changes in the $GRID_SPAN_MS ms from $span_from ms after a tick; all, in ms: $offsets"
((steps >= 45)) || fail "x11_lifetime saw $steps changes of the seconds and the end screen, not 50"
((on_grid * 100 >= ON_GRID_PERCENT * steps)) ||
  fail "only $on_grid of $steps changes came within $GRID_SPAN_MS ms of each other on the grid of a 16 ms timer"
((late >= -EARLY_MS)) || fail "the end screen came $((-late)) ms before frame $TIMEOUT_FRAME's tick"
((late <= LATE_MS)) || fail "the end screen came $late ms after frame $TIMEOUT_FRAME's tick"
((HOLD_LEAST_MS <= hold && hold <= HOLD_MOST_MS)) ||
  fail "the end screen was held $hold ms, not $END_SCREEN_MS ($HOLD_LEAST_MS..$HOLD_MOST_MS)"

convert xwd:"$E2E_OUT/end.xwd" -depth 8 "rgb:$E2E_OUT/end.rgb"
same_image "$E2E_OUT/end.rgb" "$want" || {
  report_mismatch "$E2E_OUT/end.rgb" "$want"
  fail "the window $((looked - end_epoch))..$((read_by - end_epoch)) ms into the end screen is not the end screen"
}
echo "end screen shown, alone, $((looked - end_epoch))..$((read_by - end_epoch)) ms into its second"
