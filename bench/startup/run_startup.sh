#!/usr/bin/env bash
# Start-up cost of the program against a bare Qt window showing the login's
# texts in the login's fonts (so Qt's font set-up is on both sides), as whole processes
# under the offscreen platform: median wall time (measured around the process,
# finer than time's 10 ms) and median peak memory (/usr/bin/time -v) over
# several runs, and their ratios; the program must stay within 1.15x of the
# bare window. The two probes alternate, so a busy machine weighs on both alike.
#   bench/startup/run_startup.sh [build-folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
runs="${2:-15}"
cmake --build "$build" --target orvalis_startup_probe bare_qt_probe >/dev/null
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false'
probes=("$build/bench/startup/orvalis_startup_probe" "$build/bench/startup/bare_qt_probe")
report=$(mktemp)
trap 'rm -f "$report"' EXIT

declare -a wall0 wall1 mem0 mem1
for p in "${probes[@]}"; do "$p" >/dev/null 2>&1; done # warm the file cache
for ((i = 0; i < runs; i++)); do
  for k in 0 1; do
    start=$(date +%s%N)
    /usr/bin/time -v -o "$report" "${probes[$k]}" >/dev/null 2>&1
    end=$(date +%s%N)
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$report")
    eval "wall$k+=($(( (end - start) / 1000 )))"
    eval "mem$k+=($kb)"
  done
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
awk -v pw="$(median "${wall0[@]}")" -v pm="$(median "${mem0[@]}")" \
    -v bw="$(median "${wall1[@]}")" -v bm="$(median "${mem1[@]}")" -v n="$runs" 'BEGIN {
  printf "runs per probe:        %d (medians)\n", n
  printf "orvalis_startup_probe: %.4f s  %d KB\n", pw / 1e6, pm
  printf "bare_qt_probe:         %.4f s  %d KB\n", bw / 1e6, bm
  wr = pw / bw; mr = pm / bm
  printf "wall-time ratio:       %.2f (limit 1.15)\n", wr
  printf "peak-memory ratio:     %.2f (limit 1.15)\n", mr
  exit (wr <= 1.15 && mr <= 1.15) ? 0 : 1
}'
