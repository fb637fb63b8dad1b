#!/usr/bin/env bash
# realtime
# Real presses of A, one a frame: each hit shortens the bar by 5 pixels; the
# damage ebbs by one point (one pixel of bar) every 26 frames; and once the
# damage exceeds 100 the house falls and the level row begins with "Level 2",
# as the scripted backend renders it.
source "$(dirname "$0")/lib.sh"

readonly FRAME_MS=16 DECAY_FRAMES=26

# look NAME: a screenshot; sets SHOT, WIDTH (the bar's), and LOOKED and
# LOOK_DONE, between which the window was read.
look() {
  LOOKED=$(now_ms)
  SHOT=$(grab "$1")
  LOOK_DONE=$(now_ms)
  WIDTH=$(bar_width "$SHOT")
}

# The most decay steps that can show in MS milliseconds.
max_decays() { echo $((($1 / FRAME_MS + 2 + DECAY_FRAMES - 1) / DECAY_FRAMES)); }

# hits K NAME [NO_DECAY_BEFORE]: K presses of A, then a screenshot. The bar
# must be K x 5 shorter than in the previous one, give back the decay steps
# that fit in between; exactly that, if the window was read before
# NO_DECAY_BEFORE, until when no decay step can show.
hits() {
  local k=$1 from=$WIDTH since=$LOOKED keys=()
  for ((i = 0; i < k; i++)); do keys+=(a); done
  press "${keys[@]}"
  look "$2"
  local least=$((from - 5 * k)) most=$((from - 5 * k + $(max_decays $((LOOK_DONE - since)))))
  if (($# > 2)); then
    if ((LOOK_DONE < $3)); then
      most=$least
    else
      echo "note: the screenshot came too late to rule out a decay step"
    fi
  fi
  ((least <= WIDTH && WIDTH <= most)) ||
    fail "$k hits in $((LOOK_DONE - since)) ms took the bar from $from to $WIDTH pixels, not $least..$most"
  echo "+$k hits: bar from $from to $WIDTH pixels (allowed $least..$most)"
}

start_xvfb
level2=$(crop "$(render level2 hits 21)" 56x16+0+100)
start_game
wait_window
wait_until 2 "frame with a full bar" eval 'look start; ((WIDTH == 100))'

hits 3 three

# With no key, the bar grows back, a pixel a step (a busy machine may
# screenshot more than one step at once). When it does, a decay step has just
# been shown, after the last screenshot that did not show it yet, and the
# next step cannot show for 26 frames (416 ms, less two frames for late
# ones): a hit seen before then takes exactly 5 pixels off.
was=$WIDTH watched=$LOOKED
while :; do
  not_yet=$LOOKED
  look decay
  ((WIDTH == was)) || break
  ((LOOKED - watched < 3 * DECAY_FRAMES * FRAME_MS)) || fail "the bar stayed at $was pixels with no key"
done
most=$((was + $(max_decays $((LOOK_DONE - not_yet)))))
((was < WIDTH && WIDTH <= most)) || fail "with no key the bar went from $was to $WIDTH pixels, not $((was + 1))..$most"
echo "no key: bar from $was to $WIDTH pixels"
hits 1 exact $((not_yet + (DECAY_FRAMES - 2) * FRAME_MS))

hits 10 ten

# On to the fall of the house, which needs more than 20 hits. Level 2's
# letter is random, so later presses of A may or may not hit: the level row
# stays either way.
presses=14
while :; do
  press a
  presses=$((presses + 1))
  got=$(crop "$(grab press$presses)" 56x16+0+100)
  same_image "$got" "$level2" && break
  ((presses < 40)) || { report_mismatch "$got" "$level2" 56x16; fail "no \"Level 2\" after $presses presses"; }
done
((presses > 20)) || fail "the house fell after $presses hits; it takes 21 at least"
echo "\"Level 2\" after $presses presses"

quit_with_escape
