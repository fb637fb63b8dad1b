#!/usr/bin/env bash
# A key storm, presses as fast as xdotool sends them. However many presses of
# the shown letter arrive in a frame, they are one hit, 5 points of damage:
# a burst of up to 200 presses of A in level 1, many in each frame, takes off
# at most 5 pixels of bar a frame and does not topple the house (21 hits
# would; every press counted would topple it at once). A storm of every
# letter for several seconds after it leaves the game responsive: the window
# redraws, the levels went on, and Escape still ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

readonly FRAME_MS=16 HIT=5 FALL_HITS=21
# The burst is to last about BURST_MS, far fewer frames than the fall takes
# (with the screenshot after it), and to bring several presses a frame.
readonly BURST_MS=120 MOST_BURST=200 LEAST_BURST=40 STORM_MS=4000

# shot NAME: a screenshot in NAME.rgb; SHOT its path, READ_MS a moment by
# which the window had been read (the end of xwd).
shot() {
  xwd -silent -id "$WINDOW" >"$E2E_OUT/$1.xwd" || fail "no screenshot $1"
  READ_MS=$(now_ms)
  SHOT=$E2E_OUT/$1.rgb
  convert xwd:"$E2E_OUT/$1.xwd" -depth 8 "rgb:$SHOT"
}

# The level row up to the space after the number: "Level 1 " is not "Level 10".
level_row() { crop "$1" 64x16+0+100; }

start_xvfb
level1=$(level_row "$(render first first)")
start_game
wait_window
wait_until 3 "frame with a full bar" eval 'shot start; (($(bar_width "$SHOT") == 100))'

# How fast xdotool sends here: presses of Q, not the shown letter, size the
# burst.
keys=()
for ((i = 0; i < 100; i++)); do keys+=(q); done
began=$(now_ms)
xdotool key --delay 0 "${keys[@]}"
probe_ms=$(($(now_ms) - began + 1))
burst=$((100 * BURST_MS / probe_ms))
((burst <= MOST_BURST)) || burst=$MOST_BURST
((burst >= LEAST_BURST)) || fail "xdotool sent 100 presses in $probe_ms ms: too slow for a key storm"
shot probed
(($(bar_width "$SHOT") == 100)) || fail "presses of Q, which is not the shown letter, damaged the house"

# The burst: presses of A only, in level 1.
keys=()
for ((i = 0; i < burst; i++)); do keys+=(a); done
began=$(now_ms)
xdotool key --delay 0 "${keys[@]}"
sent=$(now_ms)
shot burst
frames=$(((READ_MS - began) / FRAME_MS + 1))  # frame passes that can lie in between
damage=$((100 - $(bar_width "$SHOT")))
echo "burst: $burst presses of A in $((sent - began)) ms (100 of Q took $probe_ms ms); the window read $((READ_MS - began)) ms" \
  "after the first, at most $frames frames: damage $damage (at most $((HIT * frames)))"
((frames < FALL_HITS)) ||
  fail "the burst and the screenshot took $((READ_MS - began)) ms, $frames frames: too slow to tell whether the house may fall"
same_image "$(level_row "$SHOT")" "$level1" || {
  report_mismatch "$(level_row "$SHOT")" "$level1" 64x16
  fail "the house fell under $burst presses of A in at most $frames frames; that takes $FALL_HITS hits, one a frame"
}
((damage > 0)) || fail "$burst presses of A did no damage at all"
((damage <= HIT * frames)) ||
  fail "$burst presses of A in at most $frames frames did $damage damage; one hit a frame allows $((HIT * frames))"

# The storm: every letter, round and round, for STORM_MS.
letters=({a..z})
keys=()
for ((i = 0; i < 10; i++)); do keys+=("${letters[@]}"); done
began=$(now_ms)
presses=0
while (($(now_ms) - began < STORM_MS)); do
  xdotool key --delay 0 "${keys[@]}"
  presses=$((presses + ${#keys[@]}))
done
ended=$(now_ms)
echo "storm: $presses presses of all letters in $((ended - began)) ms"
game_running || fail "the game ended in the key storm"

# Responsive: the window redraws (the clock and the bar move on; a bonus
# pause may hold it for a second), and the level is no longer 1.
shot after
first=$SHOT
first_row=$(level_row "$first")
same_image "$first_row" "$level1" && fail "after $presses presses of all letters the game is still in level 1"
deadline=$(($(now_ms) + 3000))
n=0
while :; do
  n=$((n + 1))
  shot after$n
  same_image "$SHOT" "$first" || break
  (($(now_ms) < deadline)) || fail "the window did not change for 3 s after the storm"
done
echo "the window redrew $((READ_MS - ended)) ms after the storm"

quit_with_escape
echo "Escape ended the game with 0 in $ESCAPE_MS ms"
