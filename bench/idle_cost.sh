#!/usr/bin/env bash
# What the idle game costs the machine: runs the game in a private Xvfb with
# no key pressed until its first level's time runs out (about 50 s), under
# /usr/bin/time -v, and prints its CPU time, CPU share, peak resident memory,
# wall time and exit code beside the targets. Builds nothing.
#   bench/idle_cost.sh [path of the strohwind binary, default build/strohwind]
# Exits 0 when the game ran to its end with exit code 0, whatever the figures.
set -euo pipefail

bin=${1:-build/strohwind}
if [ ! -x "$bin" ]; then
  echo "idle_cost.sh: no game binary at $bin (build it first, or pass its path)" >&2
  exit 2
fi
for tool in xvfb-run /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "idle_cost.sh: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done

report=$(mktemp)
trap 'rm -f "$report"' EXIT

# Only the private X display: no Wayland, no driver chosen from outside.
set +e
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -v -o "$report" "$bin"
xvfb_status=$?
set -e

field() { sed -n "s/^[[:space:]]*$1: //p" "$report"; }
user=$(field 'User time (seconds)')
sys=$(field 'System time (seconds)')
wall=$(field 'Elapsed (wall clock) time (h:mm:ss or m:ss)')
rss_kb=$(field 'Maximum resident set size (kbytes)')
code=$(field 'Exit status')
if [ -z "$user" ] || [ -z "$wall" ] || [ -z "$code" ]; then
  echo "idle_cost.sh: the game did not run (xvfb-run exited with $xvfb_status)" >&2
  cat "$report" >&2
  exit 1
fi

awk -v user="$user" -v sys="$sys" -v wall="$wall" -v rss="$rss_kb" -v code="$code" 'BEGIN {
  n = split(wall, part, ":"); secs = 0
  for (i = 1; i <= n; i++) secs = secs * 60 + part[i]
  cpu = user + sys
  share = secs > 0 ? 100 * cpu / secs : 0
  printf "CPU time   %7.2f s    (user %.2f s + sys %.2f s)\n", cpu, user, sys
  printf "CPU share  %7.2f %%    of one core over the wall time; target at most 5 %%: %s\n", share, share <= 5 ? "met" : "MISSED"
  printf "Peak RSS   %7.1f MB   (%d kB, 1 MB = 1024 kB); target at most 16 MB: %s\n", rss / 1024, rss, rss / 1024 <= 16 ? "met" : "MISSED"
  printf "Wall time  %7.2f s\n", secs
  printf "Exit code  %7d\n", code
}'
[ "$code" -eq 0 ]
