#!/usr/bin/env bash
# realtime
# A key storm, presses as fast as xdotool sends them. However many presses of
# the shown letter arrive in a frame, they are one hit, 5 points of damage.
# Bursts of presses of A in level 1, each followed by a screenshot: a burst
# takes off at most 5 pixels of bar for each frame that can have passed
# since the previous screenshot began (the game makes no more than one frame
# a 16 ms tick, however fast the machine), and the house does not fall before
# 21 frames can have passed. Were every press counted, a burst of 20 would
# take off the whole bar at once. A storm of every letter for several seconds
# after it leaves the game responsive: the window redraws, the levels went
# on, and Escape still ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

readonly FRAME_MS=16 HIT=5 FALL_HITS=21
# A burst of BURST presses; it tells a counted press from a hit only if fewer
# than BURST frames can have passed in it. On a machine too slow for that the
# next burst is twice as long, up to MOST_BURST.
# The storm lasts STORM_MS, or STORM_MOST presses when xdotool is faster: the
# X server queues what the game has not read yet, and a backlog of tens of
# thousands of presses takes a loaded machine longer to work through than
# the test should wait.
readonly FIRST_BURST=20 MOST_BURST=160 STORM_MS=4000 STORM_MOST=10400

# shot NAME: a screenshot in NAME.rgb; SHOT its path, READ_MS a moment by
# which the window had been read (the end of xwd), BEGUN_MS one before it.
shot() {
  BEGUN_MS=$(now_ms)
  xwd -silent -id "$WINDOW" >"$E2E_OUT/$1.xwd" || fail "no screenshot $1"
  READ_MS=$(now_ms)
  SHOT=$E2E_OUT/$1.rgb
  convert xwd:"$E2E_OUT/$1.xwd" -depth 8 "rgb:$SHOT"
}

# The most frames that can show between the moments $1 and $2 (ms): one a
# tick, and one more at each end.
most_frames() { echo $((($2 - $1) / FRAME_MS + 2)); }

# The level row up to the space after the number: "Level 1 " is not "Level 10".
level_row() { crop "$1" 64x16+0+100; }

start_xvfb
level1=$(level_row "$(render first first)")
start_game
wait_window
wait_until 3 "frame with a full bar" eval 'shot start; (($(bar_width "$SHOT") == 100))'

# Presses of Q, not the shown letter, do no damage.
keys=()
for ((i = 0; i < FIRST_BURST; i++)); do keys+=(q); done
xdotool key --delay 0 "${keys[@]}"
shot q
(($(bar_width "$SHOT") == 100)) || fail "presses of Q, which is not the shown letter, damaged the house"

# The bursts: presses of A only, until the house falls or 200 have been sent.
burst=$FIRST_BURST sent=0 telling=0 width=100 since=$BEGUN_MS level_began=$BEGUN_MS n=0
while ((sent < 200)); do
  keys=()
  for ((i = 0; i < burst; i++)); do keys+=(a); done
  began=$(now_ms)
  xdotool key --delay 0 "${keys[@]}"
  n=$((n + 1))
  sent=$((sent + burst))
  shot burst$n
  frames=$(most_frames "$since" "$READ_MS")
  if ! same_image "$(level_row "$SHOT")" "$level1"; then
    all=$(most_frames "$level_began" "$READ_MS")
    echo "burst $n: the house fell after $sent presses of A, at most $all frames after the first"
    ((all >= FALL_HITS)) || {
      report_mismatch "$(level_row "$SHOT")" "$level1" 64x16
      fail "the house fell under $sent presses of A in at most $all frames; that takes $FALL_HITS hits, one a frame"
    }
    break
  fi
  now_width=$(bar_width "$SHOT")
  damage=$((width - now_width))
  echo "burst $n: $burst presses of A in $((READ_MS - began)) ms with the screenshot;" \
    "at most $frames frames since the last one: bar from $width to $now_width (at most $((HIT * frames)) off)"
  ((damage <= HIT * frames)) ||
    fail "$burst presses of A in at most $frames frames did $damage damage; one hit a frame allows $((HIT * frames))"
  ((frames < burst)) && telling=$((telling + 1))
  ((frames < burst || burst == MOST_BURST)) || burst=$((burst * 2))
  width=$now_width since=$BEGUN_MS
done
((width < 100)) || fail "$sent presses of A did no damage at all"
((telling > 0)) || fail "no burst of up to $MOST_BURST presses came in fewer frames than presses: the machine is too busy for this test"

# The storm: every letter, round and round, for STORM_MS (STORM_MOST presses at most).
letters=({a..z})
keys=()
for ((i = 0; i < 10; i++)); do keys+=("${letters[@]}"); done
began=$(now_ms)
presses=0
while (($(now_ms) - began < STORM_MS && presses < STORM_MOST)); do
  xdotool key --delay 0 "${keys[@]}"
  presses=$((presses + ${#keys[@]}))
done
ended=$(now_ms)
echo "storm: $presses presses of all letters in $((ended - began)) ms"
game_running || fail "the game ended in the key storm"

# Responsive: the game works through the storm (its level row soon reads
# no longer level 1), and then the window still redraws (the clock and the
# bar move on; a bonus pause may hold it for a second).
past_level1() {
  shot after
  ! same_image "$(level_row "$SHOT")" "$level1"
}
wait_until 10 "level above 1 after $presses presses of all letters" past_level1
first=$SHOT
deadline=$(($(now_ms) + 5000))
n=0
while :; do
  n=$((n + 1))
  shot after$n
  same_image "$SHOT" "$first" || break
  (($(now_ms) < deadline)) || fail "the window did not change for 5 s after the storm"
done
echo "the window redrew $((READ_MS - ended)) ms after the storm"

quit_with_escape
echo "Escape ended the game with 0 in $ESCAPE_MS ms"
