#!/usr/bin/env bash
# A window manager's close request (WM_DELETE_WINDOW) changes nothing: the
# window stays and the game runs on, until Escape ends it with exit code 0.
# A press of A after the request: the game handles its messages in order, so
# once that hit shows in the bar, it has handled the close request too.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_window

wait_until 2 "frame with a full bar" eval '(($(bar_width "$(grab start)") == 100))'
"$X11_CLOSE" "$WINDOW" || fail "x11_close could not send the close request"
press a
hit_shown() {
  game_running || fail "the game ended after the close request"
  (($(bar_width "$(grab after)") < 100))
}
wait_until 5 "the hit after the close request" hit_shown
game_running || fail "the game ended after the close request"
xwininfo -id "$WINDOW" 2>/dev/null | grep -q 'Map State: IsViewable' ||
  fail "the window is gone or hidden after the close request"

quit_with_escape
echo "the close request left the game running; Escape then ended it with 0"
