#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-20}"
scripts/deps.sh
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="build-fuzz/corpus/$name"; mkdir -p "$corpus"
  echo "== $name (${secs}s)"
  "$f" -max_total_time="$secs" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name failed"; exit 1; }
done
echo "fuzz: all targets passed"
