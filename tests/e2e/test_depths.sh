#!/usr/bin/env bash
# The window's picture on X servers of every depth: at 15, 16 and 24 bits a
# screenshot equals the first frame of the scripted render pixel for pixel
# (the game draws only black and white, exact at every depth), also after the
# window was given another size, smaller (cut, not sheared) or larger (black
# beyond the picture), as a window manager may do, and at a height that cuts
# the clock's rows (the game then lives through a step of the clock, whose
# changed rows reach below the window); at 8 and 30 bits, where SDL
# has no surface for the window, the game refuses at start with one line.
# The clock of the level row is left out: it steps after about a second.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

want=$(render first first)

# Whether the window, still right at 730x108, shows another clock than in cut.rgb.
clock_stepped() { shows "$(fit "$want" 730x108)" 730x108 && ! same_image "$GRABBED" "$E2E_OUT/cut.rgb"; }

for depth in 15 16 24; do
  SCREEN_DEPTH=$depth start_xvfb
  start_game
  wait_window
  for size in 730x220 636x220 300x100 1000x300; do
    [[ $size == 730x220 ]] || xdotool windowsize "$WINDOW" "${size%x*}" "${size#*x}"
    wait_picture 5 "$(fit "$want" "$size")" "$size" "depth $depth, size $size"
  done
  xdotool windowsize "$WINDOW" 730 108
  wait_picture 5 "$(fit "$want" 730x108)" 730x108 "depth $depth, size 730x108"
  cp "$GRABBED" "$E2E_OUT/cut.rgb"
  wait_until 5 "a step of the clock at 730x108" clock_stepped
  quit_with_escape
  stop_xvfb
  echo "depth $depth: the picture is right at 730x220, 636x220, 300x100, 1000x300 and 730x108"
done

for depth in 8 30; do
  SCREEN_DEPTH=$depth start_xvfb
  code=0
  timeout -k 1 10 "$STROHWIND" >"$E2E_OUT/game.out" 2>"$E2E_OUT/game.err" || code=$?
  ((code != 124 && code != 137)) || fail "depth $depth: the game still ran after 10 s"
  ((code != 0)) || fail "depth $depth: the game exited with 0"
  mapfile -t lines <"$E2E_OUT/game.err"
  ((${#lines[@]} == 1)) || fail "depth $depth: ${#lines[@]} lines on stderr, not 1"
  [[ ${lines[0]} == "strohwind: cannot open the window: "* ]] || fail "depth $depth: stderr says: ${lines[0]}"
  stop_xvfb
  echo "depth $depth: refused with exit code $code: ${lines[0]}"
done
