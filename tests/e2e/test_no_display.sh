#!/usr/bin/env bash
# Without a display the game cannot open its window: it says so on one line of
# stderr and exits at once with a non-zero code, both with DISPLAY unset and
# with DISPLAY naming a display that has no server.
source "$(dirname "$0")/lib.sh"

# expect_refusal CASE ENV-ARGS...: runs the game under env with ENV-ARGS.
expect_refusal() {
  local case=$1 started code=0 lines
  shift
  started=$(now_ms)
  timeout -k 1 10 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$STROHWIND" \
    >"$E2E_OUT/$case.out" 2>"$E2E_OUT/$case.err" || code=$?
  local took=$(($(now_ms) - started))
  ((code != 124 && code != 137)) || fail "$case: the game still ran after 10 s"
  ((code != 0)) || fail "$case: the game exited with 0"
  mapfile -t lines <"$E2E_OUT/$case.err"
  ((${#lines[@]} == 1)) || fail "$case: ${#lines[@]} lines on stderr, not 1: $(<"$E2E_OUT/$case.err")"
  [[ ${lines[0]} == "strohwind: "* && ${lines[0]} == *"cannot open the window"* ]] ||
    fail "$case: stderr says: ${lines[0]}"
  ((took < 5000)) || fail "$case: the game took $took ms to give up"
  echo "$case: exit code $code after $took ms: ${lines[0]}"
}

expect_refusal unset -u DISPLAY

# A display number with no server behind it.
n=93
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
expect_refusal no_server DISPLAY=:$n
