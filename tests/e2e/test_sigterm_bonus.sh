#!/usr/bin/env bash
# realtime
# SIGTERM ends the game even in the second in which it sleeps over a bonus:
# entering level 5 shows the bonus message at (0,160) and pauses the whole
# game 1000 ms. A storm of every letter takes the game there (204 hits, one a
# frame at most); once the message shows, SIGTERM ends the process at once,
# killed by the signal, long before the pause is over. When the screenshots
# see the message too late in its pause to tell that (a busy machine), the
# test waits for the next bonus level's message, five levels on.
source "$(dirname "$0")/lib.sh"

readonly PAUSE_MS=1000 PROMPT_MS=300 STORM_S=60
readonly MSG_OFFSET=$((160 * WIN_W * 3)) MSG_BYTES=$((16 * WIN_W * 3))

STORM_PID=""
stop_storm() {
  if [[ -n $STORM_PID ]]; then
    : >"$E2E_OUT/stop"
    wait "$STORM_PID" 2>/dev/null || true
    STORM_PID=""
  fi
}
sigterm_cleanup() {
  stop_storm
  e2e_cleanup
}
trap sigterm_cleanup EXIT

# storm: presses of every letter, round and round, until stop_storm or STORM_S is up.
storm() {
  local keys=() letters=({a..z}) i until=$(($(now_ms) + STORM_S * 1000))
  for ((i = 0; i < 10; i++)); do keys+=("${letters[@]}"); done
  while [[ ! -e $E2E_OUT/stop ]] && (($(now_ms) < until)); do
    xdotool key --delay 0 "${keys[@]}" 2>/dev/null || return 0
  done
}

# bonus_shown NAME: whether a screenshot's rows 160..175, where the bonus
# message is written, are not all black. LOOKED: when it was begun.
bonus_shown() {
  LOOKED=$(now_ms)
  xwd -silent -id "$WINDOW" | convert xwd:- -depth 8 "rgb:$E2E_OUT/$1.rgb" || fail "no screenshot $1"
  ! cmp -s -i "$MSG_OFFSET:0" -n "$MSG_BYTES" "$E2E_OUT/$1.rgb" /dev/zero
}

start_xvfb
start_game
wait_window
began=$(now_ms)
storm &
STORM_PID=$!

# The message appeared after the last screenshot without it was begun, and
# the pause lasts 1000 ms from then at least. SIGTERM is sent only with at
# least PROMPT_MS of that left.
n=0
while :; do
  not_before=${LOOKED:-$began}
  n=$((n + 1))
  if bonus_shown shot$n; then
    (($(now_ms) - not_before < PAUSE_MS - PROMPT_MS)) && break
    echo "note: bonus message seen $(($(now_ms) - not_before)) ms into its pause at the latest, too late; waiting for the next"
    while bonus_shown shot$n; do
      (($(now_ms) - began < STORM_S * 1000)) || fail "the bonus message stayed"
    done
  fi
  game_running || fail "the game ended in the storm, before its bonus message"
  (($(now_ms) - began < STORM_S * 1000)) || fail "no bonus message seen early enough in its pause in $STORM_S s of storm"
done
seen=$(now_ms)
kill -TERM "$GAME_PID"
signalled=$(now_ms)
echo "bonus message seen $((seen - began)) ms into the storm (screenshot $n);" \
  "SIGTERM at most $((signalled - not_before)) ms into the pause"
wait_game_exit 2
gone=$(now_ms)
stop_storm
echo "the game ended $((gone - signalled)) ms after SIGTERM, with status $GAME_CODE"
((GAME_CODE == 143)) || fail "after SIGTERM the game's status is $GAME_CODE, not 143 (killed by SIGTERM)"
((gone - signalled <= PROMPT_MS)) ||
  fail "the game took $((gone - signalled)) ms to end after SIGTERM in the bonus pause; at most $PROMPT_MS"
((gone - not_before < PAUSE_MS)) ||
  fail "the game ended $((gone - not_before)) ms after the pause began at the latest: perhaps after the pause"
