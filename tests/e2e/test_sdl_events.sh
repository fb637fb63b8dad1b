#!/usr/bin/env bash
# The SDL backend's reading of SDL's messages: sdl_events_test opens the real
# window in this test's Xvfb, with the layouts us, fr and ru in the keymap,
# pushes SDL's messages (keys, repeats, focus changes, close requests) and
# checks what KeyHit counts. A test binary that ends early, even with exit
# code 0 (a close request that ended the process), fails.
source "$(dirname "$0")/lib.sh"

: "${SDL_EVENTS_TEST:?path of sdl_events_test}"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing (Debian: x11-xkb-utils; scripts/setup installs it)"

start_xvfb -noreset
setxkbmap -layout us,fr,ru || fail "setxkbmap -layout us,fr,ru failed"
premature=$E2E_OUT/premature_exit
code=0
TEST_PREMATURE_EXIT_FILE=$premature "$SDL_EVENTS_TEST" >"$E2E_OUT/sdl_events.out" 2>&1 || code=$?
cat "$E2E_OUT/sdl_events.out"
[[ ! -e $premature ]] || fail "sdl_events_test ended before its tests did (exit code $code)"
((code == 0)) || fail "sdl_events_test failed (exit code $code)"
grep -q '^\[  PASSED  \] 5 tests' "$E2E_OUT/sdl_events.out" || fail "sdl_events_test did not pass all of its 5 tests"
