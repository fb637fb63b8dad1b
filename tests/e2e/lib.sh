# shellcheck shell=bash disable=SC2034  # the tests read the variables set here
# Shared functions of the end-to-end tests, sourced by every test_*.sh.
#
# A test starts its own Xvfb (start_xvfb), the game in it (start_game,
# wait_window), drives it with real key events (press), takes screenshots of
# the window's client area (grab) and compares them with frames that
# render_frame draws on the scripted backend. Every wait has a deadline, and
# whatever the test started is killed when it exits.
#
# From ctest: STROHWIND, RENDER_FRAME, X11_CLOSE (the programs) and E2E_OUT,
# the folder for the test's files (screenshots, logs, diffs). A test exits
# with 77, which ctest reports as skipped, only when the machine has no Xvfb.

set -eEuo pipefail
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND" >&2' ERR

: "${STROHWIND:?path of the strohwind binary}"
: "${RENDER_FRAME:?path of render_frame}"
: "${X11_CLOSE:?path of x11_close}"
E2E_OUT=${E2E_OUT:-$PWD/out/$(basename "$0" .sh)}
rm -rf "$E2E_OUT"
mkdir -p "$E2E_OUT"

readonly SCREEN_W=1280 SCREEN_H=1024
readonly WIN_W=730 WIN_H=220
readonly TITLE="Tandelcup #001 - Nebelfrist... [Projekt von Jorvald Kessmar]"

XVFB_PID=""
GAME_PID=""
WINDOW=""
GAME_CODE=""

e2e_cleanup() {
  kill_game
  if [[ -n $XVFB_PID ]] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill -TERM "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Milliseconds on the system clock; no fork.
now_ms() {
  local us=${EPOCHREALTIME//[!0-9]/}
  echo $((us / 1000))
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $E2E_OUT/game.err ]]; then
    echo "--- the game's stderr:" >&2
    cat "$E2E_OUT/game.err" >&2
  fi
  echo "files of this test: $E2E_OUT" >&2
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 10 ms until it
# succeeds; fails the test naming WHAT after SECONDS.
wait_until() {
  local secs=$1 what=$2
  shift 2
  local deadline=$(($(now_ms) + secs * 1000))
  until "$@"; do
    (($(now_ms) < deadline)) || fail "no $what within $secs s"
    sleep 0.01
  done
}

# start_xvfb [XVFB-ARG...]: a private X server, 1280x1024 at depth
# SCREEN_DEPTH (24 unless set), on the first free display, with any further
# arguments for Xvfb (+extension or -extension, say); exports DISPLAY once a
# client can talk to it. It does not reset when its last client leaves (-noreset), so that a
# client of the test that leaves (a probe, a killed game) never races a reset
# with the next one.
start_xvfb() {
  local number_file=$E2E_OUT/xvfb.display
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: no Xvfb on this machine (Debian: apt-get install xvfb; scripts/setup test does)" >&2
    exit 77
  fi
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x${SCREEN_DEPTH:-24}" -nolisten tcp -noreset "$@" \
    3>"$number_file" 2>"$E2E_OUT/xvfb.log" &
  XVFB_PID=$!
  wait_until 10 "Xvfb ready (see $E2E_OUT/xvfb.log)" xvfb_reported
  DISPLAY=:$(<"$number_file")
  export DISPLAY
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
  wait_until 10 "answer from the X server on $DISPLAY (see $E2E_OUT/xvfb.log)" xvfb_answers
}

xvfb_reported() {
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start-up: $(tail -n 3 "$E2E_OUT/xvfb.log")"
  grep -qx '[0-9]\+' "$E2E_OUT/xvfb.display"
}
xvfb_answers() { xdpyinfo >/dev/null 2>&1; }

# Whether the game still runs (a zombie has ended).
game_running() {
  local stat
  stat=$(cat "/proc/$GAME_PID/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

# Starts the game in the background; its output goes to game.out and
# game.err. GAME_STARTED_MS: just before it started.
start_game() {
  GAME_STARTED_MS=$(now_ms)
  "$STROHWIND" >"$E2E_OUT/game.out" 2>"$E2E_OUT/game.err" &
  GAME_PID=$!
}

find_window() {
  WINDOW=$(xdotool search --onlyvisible --name '^Tandelcup #001' 2>/dev/null | head -n 1)
  [[ -n $WINDOW ]] && return 0
  game_running || fail "the game ended before its window appeared"
  return 1
}

# Waits for the game's window to be shown and to have the keyboard focus
# (without a window manager the game's own window takes it). Sets WINDOW
# and WINDOW_SEEN_MS, when it was found.
wait_window() {
  wait_until 10 "game window" find_window
  WINDOW_SEEN_MS=$(now_ms)
  wait_until 2 "keyboard focus on the game window" has_focus
}

has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$WINDOW" ]]; }

# wait_game_exit SECONDS: waits for the game to end and sets GAME_CODE to
# its exit code; fails the test (killing the game) after SECONDS.
wait_game_exit() {
  wait_until "$1" "end of the game" eval '! game_running'
  GAME_CODE=0
  wait "$GAME_PID" || GAME_CODE=$?
  GAME_PID=""
}

# Kills the game, if it runs, and forgets it.
kill_game() {
  if [[ -n $GAME_PID ]]; then
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  GAME_PID=""
}

# press KEY...: real key events (XTEST) to the focused window, down and up,
# one key after the other with a 60 ms step, so that each lands in a frame
# of its own (frames are 16 ms).
press() { xdotool key --delay 60 "$@"; }

# grab NAME: a screenshot of the window's client area as raw RGB,
# 730x220x3 bytes, in $E2E_OUT/NAME.rgb; prints that path.
grab() {
  local out=$E2E_OUT/$1.rgb
  xwd -silent -id "$WINDOW" | convert xwd:- -depth 8 "rgb:$out"
  echo "$out"
}

# render NAME ARGS...: a frame of render_frame as raw RGB in $E2E_OUT/NAME.rgb;
# prints that path.
render() {
  local name=$1
  shift
  "$RENDER_FRAME" "$@" "$E2E_OUT/$name.ppm" || fail "render_frame $* failed"
  convert "$E2E_OUT/$name.ppm" -depth 8 "rgb:$E2E_OUT/$name.rgb"
  echo "$E2E_OUT/$name.rgb"
}

# crop IN.rgb WxH+X+Y: that part of a window picture, as raw RGB beside IN;
# prints its path.
crop() {
  local out=${1%.rgb}.crop.rgb
  convert -size ${WIN_W}x${WIN_H} -depth 8 "rgb:$1" -crop "$2" +repage -depth 8 "rgb:$out"
  echo "$out"
}

# blank IN.rgb X0,Y0 X1,Y1: a copy of a window picture with that rectangle
# (both corners included) black, beside IN; prints its path.
blank() {
  local out=${1%.rgb}.blank.rgb
  convert -size ${WIN_W}x${WIN_H} -depth 8 "rgb:$1" -fill black -draw "rectangle $2 $3" -depth 8 "rgb:$out"
  echo "$out"
}

same_image() { cmp -s "$1" "$2"; }

# report_mismatch GOT.rgb WANT.rgb [WxH]: saves both and their difference as
# PNG beside GOT and prints where and how many pixels differ.
report_mismatch() {
  local got=$1 want=$2 size=${3:-${WIN_W}x${WIN_H}} base=${1%.rgb} n
  convert -size "$size" -depth 8 "rgb:$got" "$base.got.png"
  convert -size "$size" -depth 8 "rgb:$want" "$base.want.png"
  n=$(compare -metric AE "$base.got.png" "$base.want.png" "$base.diff.png" 2>&1 >/dev/null || true)
  echo "pictures differ in $n pixels: got $base.got.png, wanted $base.want.png, difference $base.diff.png" >&2
}

# bar_width FILE.rgb: the bar's filled length, the white pixels in a row on
# row 137 from column 152.
bar_width() {
  local -a v
  read -ra v <<<"$(od -An -v -tu1 -w303 -j $(((137 * WIN_W + 152) * 3)) -N 303 "$1")"
  local n=0
  while ((n < 101 && v[3 * n] == 255 && v[3 * n + 1] == 255 && v[3 * n + 2] == 255)); do n=$((n + 1)); done
  echo "$n"
}

# Ends the game with Escape; fails unless it exits with 0 within 2 s.
# Sets ESCAPE_MS, how long that took.
quit_with_escape() {
  local sent
  sent=$(now_ms)
  xdotool key Escape
  wait_game_exit 2
  ESCAPE_MS=$(($(now_ms) - sent))
  ((GAME_CODE == 0)) || fail "after Escape the game ended with exit code $GAME_CODE"
}
