#!/usr/bin/env bash
# realtime
# Without shared memory (an X server without MIT-SHM, over TCP, as through
# ssh -X) an idle game sends next to nothing: only what changed, the clock's
# digit each game second, not its 642 KB frame 62.5 times a second (40 MB/s).
# Measured from the bytes that the game wrote (/proc/PID/io: its only output
# is its X connections) over two seconds after the first frame showed; the
# picture is still right afterwards.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pictures.sh"

readonly SIZE=${WIN_W}x${WIN_H} MAX_BYTES_PER_S=65536

written() { awk '/^wchar:/ { print $2 }' "/proc/$GAME_PID/io"; }

start_xvfb -listen tcp -extension MIT-SHM
DISPLAY=localhost$DISPLAY
want=$(fit "$(render first first)" "$SIZE")
start_game
wait_window
wait_picture 5 "$want" "$SIZE" "the first frame"
from=$(written) since=$(now_ms)
sleep 2
to=$(written) took=$(($(now_ms) - since))
rate=$(((to - from) * 1000 / took))
echo "an idle game sent $((to - from)) bytes in $took ms: $rate bytes/s"
((rate <= MAX_BYTES_PER_S)) || fail "an idle game sends $rate bytes/s, more than $MAX_BYTES_PER_S"
wait_picture 5 "$want" "$SIZE" "after two idle seconds"
quit_with_escape
