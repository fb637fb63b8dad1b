#!/usr/bin/env bash
# What the idle game costs beside the least an SDL2 program of its size and
# rate can cost: strohwind_bare_loop (bench/bare_loop.cpp) and the game run at
# the same time, each in its own Xvfb, for SECONDS; then both are ended. Each
# round compares the CPU time (from /proc/<pid>/task/*/schedstat) of the game
# and of its X server with those of the bare loop and its X server over the
# same SECONDS, counted from when both windows are up, and the peak resident
# memory (VmHWM in /proc/<pid>/status) of the two programs. It prints each
# round, then the median of each ratio with the rounds' spread beside the
# targets. Builds nothing. The game ends by itself after about 50 s (the first
# level's time): a round must be shorter.
#   bench/cost_vs_bare.sh [-r ROUNDS (5)] [-s SECONDS (20)] [GAME (build/strohwind)]
#                         [BARE_LOOP (build/bench/strohwind_bare_loop)]
# Exits 0 when every round ran to its end, whatever the figures; 1 when one
# did not (a program ended early or never showed its window); 2 on bad use.
set -euo pipefail

usage() {
  echo "usage: bench/cost_vs_bare.sh [-r ROUNDS] [-s SECONDS] [GAME] [BARE_LOOP]" >&2
  exit 2
}
rounds=5 secs=20
while getopts r:s: opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    s) secs=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
(($# <= 2)) || usage
[[ $rounds =~ ^[1-9][0-9]*$ && $secs =~ ^[1-9][0-9]*$ ]] || usage
if ((secs > 40)); then
  echo "cost_vs_bare.sh: rounds of at most 40 s; the game ends by itself after about 50 s" >&2
  exit 2
fi
game=${1:-build/strohwind} bare=${2:-build/bench/strohwind_bare_loop}
for bin in "$game" "$bare"; do
  [[ -x $bin ]] || { echo "cost_vs_bare.sh: no program at $bin (build it first, or pass its path)" >&2; exit 2; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "cost_vs_bare.sh: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
stop_all() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# start_xvfb NAME: a private X server; sets XVFB_PID and XVFB_DISPLAY.
start_xvfb() {
  local name=$1 i
  rm -f "$work/$name.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/$name.display" 2>"$work/$name.xvfb.log" &
  XVFB_PID=$!
  pids+=("$XVFB_PID")
  for ((i = 0; i < 500; i++)); do
    [[ $(cat "$work/$name.display" 2>/dev/null) =~ ^[0-9]+$ ]] && break
    sleep 0.01
  done
  [[ $(cat "$work/$name.display" 2>/dev/null) =~ ^[0-9]+$ ]] || { echo "cost_vs_bare.sh: Xvfb did not start: $(cat "$work/$name.xvfb.log")" >&2; exit 1; }
  XVFB_DISPLAY=:$(cat "$work/$name.display")
}

# wait_window DISPLAY PID: until a window of 730x220 is mapped on DISPLAY, for
# at most 10 s; false when PID ended first or nothing showed.
wait_window() {
  local i
  for ((i = 0; i < 1000; i++)); do
    kill -0 "$2" 2>/dev/null || return 1
    DISPLAY=$1 xdotool search --onlyvisible --maxdepth 1 --name . getwindowgeometry %@ 2>/dev/null |
      grep -q 'Geometry: 730x220' && return 0
    sleep 0.01
  done
  return 1
}

# CPU time of a process's threads, in microseconds: the first field of each
# thread's schedstat (nanoseconds on a CPU). /proc/PID/stat counts whole
# clock ticks, too coarse for the tenth of a second an idle round costs.
cpu_us() { cat "/proc/$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%d\n", ns / 1000 }'; }
peak_kb() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$1/status"; }

echo "round  game CPU  bare CPU  ratio | game X  bare X  ratio | game peak  bare peak  ratio"
results=$work/results
: >"$results"
hz=1000000  # cpu_us counts microseconds
for ((round = 1; round <= rounds; round++)); do
  start_xvfb game
  g_xvfb=$XVFB_PID g_display=$XVFB_DISPLAY
  start_xvfb bare
  b_xvfb=$XVFB_PID b_display=$XVFB_DISPLAY
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$g_display" "$game" >"$work/game.out" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$b_display" "$bare" $((secs + 30)) >"$work/bare.out" 2>&1 &
  bare_pid=$!
  pids+=("$bare_pid")
  wait_window "$g_display" "$game_pid" || { echo "cost_vs_bare.sh: the game showed no window: $(cat "$work/game.out")" >&2; exit 1; }
  wait_window "$b_display" "$bare_pid" || { echo "cost_vs_bare.sh: the bare loop showed no window: $(cat "$work/bare.out")" >&2; exit 1; }
  sleep 1  # past the start-up of both

  g0=$(cpu_us "$game_pid") gx0=$(cpu_us "$g_xvfb") b0=$(cpu_us "$bare_pid") bx0=$(cpu_us "$b_xvfb")
  sleep "$secs"
  g1=$(cpu_us "$game_pid") gx1=$(cpu_us "$g_xvfb") b1=$(cpu_us "$bare_pid") bx1=$(cpu_us "$b_xvfb")
  gpeak=$(peak_kb "$game_pid") bpeak=$(peak_kb "$bare_pid")
  for p in "$game_pid" "$bare_pid"; do
    kill -0 "$p" 2>/dev/null || { echo "cost_vs_bare.sh: round $round: a program ended before its time" >&2; exit 1; }
  done
  stop_all

  awk -v r="$round" -v hz="$hz" -v g=$((g1 - g0)) -v b=$((b1 - b0)) -v gx=$((gx1 - gx0)) -v bx=$((bx1 - bx0)) \
    -v gp="$gpeak" -v bp="$bpeak" -v out="$results" 'function q(a, b) { return b > 0 ? a / b : -1 }
    BEGIN {
      printf "%5d  %6.2f s  %6.2f s  %5.2f | %5.2f s %5.2f s  %5.2f | %6.1f MB  %6.1f MB  %5.2f\n", r, g / hz, b / hz,
        q(g, b), gx / hz, bx / hz, q(gx, bx), gp / 1024, bp / 1024, q(gp, bp)
      printf "%s %s %s\n", q(g, b), q(gx, bx), q(gp, bp) >> out
    }'
done

# Medians (the middle round, or the mean of the middle two) and the spread.
awk -v n="$rounds" -v secs="$secs" '
  function median(col,   i, j, t, v) {
    for (i = 1; i <= n; i++) v[i] = x[i, col]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    lo = v[1]; hi = v[n]
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function line(what, col, target,   m) {
    m = median(col)
    printf "%-22s %5.2fx  (rounds %.2f..%.2f)  target at most %.2fx: %s\n", what, m, lo, hi, target, m <= target ? "met" : "MISSED"
  }
  { x[NR, 1] = $1; x[NR, 2] = $2; x[NR, 3] = $3 }
  END {
    printf "medians of %d rounds of %d s, game / bare loop:\n", n, secs
    line("CPU of the program", 1, 0.7)
    line("CPU of its X server", 2, 0.3)
    line("peak resident memory", 3, 1.05)
  }' "$results"
