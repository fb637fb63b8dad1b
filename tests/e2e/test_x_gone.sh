#!/usr/bin/env bash
# The X server going away under a running game ends it with exactly one line
# on stderr and a non-zero exit code, never silently (a write to the broken
# connection raises SIGPIPE, which would end it with 141 and say nothing).
# 100 rounds, the game running or stopped meanwhile (SIGSTOP, then SIGCONT
# once the server is gone: its timer thread then writes to the broken
# connection first, the way that raised SIGPIPE). The server is ended with
# TERM: for the game that is the same as KILL (its connections close), but a
# killed Xvfb leaves its lock file, and two servers started at once may then
# both take that display.
source "$(dirname "$0")/lib.sh"

readonly ROUNDS=100

for round in $(seq 1 $ROUNDS); do
  stopped=$((round % 2))
  start_xvfb -noreset # a server reset as the game opens its connections refuses one
  start_game
  wait_until 10 "game window" find_window
  ((stopped)) && kill -STOP "$GAME_PID"
  xvfb=$XVFB_PID
  kill -TERM "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  XVFB_PID=""
  ((stopped)) && kill -CONT "$GAME_PID"
  wait_game_exit 10
  what="round $round (game stopped meanwhile: $stopped)"
  ((GAME_CODE != 0)) || fail "$what: the game exited with 0"
  ((GAME_CODE < 128)) || fail "$what: the game was ended by signal $((GAME_CODE - 128))"
  mapfile -t lines <"$E2E_OUT/game.err"
  ((${#lines[@]} == 1)) || fail "$what: ${#lines[@]} lines on stderr, not 1"
  [[ ${lines[0]} == "strohwind: "* ]] || fail "$what: stderr says: ${lines[0]}"
done
echo "$ROUNDS rounds: each time exit code $GAME_CODE and one line: ${lines[0]}"
