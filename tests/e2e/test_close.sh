#!/usr/bin/env bash
# A window manager's close request (WM_DELETE_WINDOW) changes nothing: the
# window stays and the game runs on, until Escape ends it with exit code 0.
source "$(dirname "$0")/lib.sh"

start_xvfb
start_game
wait_window

"$X11_CLOSE" "$WINDOW" || fail "x11_close could not send the close request"
sleep 1
game_running || fail "the game ended after the close request"
xwininfo -id "$WINDOW" 2>/dev/null | grep -q 'Map State: IsViewable' ||
  fail "the window is gone or hidden 1 s after the close request"

quit_with_escape
echo "the close request left the game running; Escape then ended it with 0"
