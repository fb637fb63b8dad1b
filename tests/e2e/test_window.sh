#!/usr/bin/env bash
# The game's window: its exact title, a client area of 730x220 centred on the
# screen, a size fixed by its hints; and Escape ends the game with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_window

for property in WM_NAME _NET_WM_NAME; do
  got=$(xprop -id "$WINDOW" -notype "$property")
  [[ $got == "$property = \"$TITLE\"" ]] || fail "$property: $got"
done

info=$(xwininfo -id "$WINDOW")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
geometry="$(field Width)x$(field Height)+$(field 'Absolute upper-left X')+$(field 'Absolute upper-left Y')"
centred="${WIN_W}x${WIN_H}+$(((SCREEN_W - WIN_W) / 2))+$(((SCREEN_H - WIN_H) / 2))"
[[ $geometry == "$centred" ]] || fail "the window is at $geometry, not $centred"
[[ $(field 'Border width') == 0 ]] || fail "the window has a border: $(field 'Border width')"

hints=$(xprop -id "$WINDOW" WM_NORMAL_HINTS)
for bound in minimum maximum; do
  grep -q "program specified $bound size: $WIN_W by $WIN_H\$" <<<"$hints" ||
    fail "the size hints do not fix the $bound size at ${WIN_W}x$WIN_H: $hints"
done

quit_with_escape
echo "title, geometry $geometry and size hints right; Escape ended the game in $ESCAPE_MS ms"
