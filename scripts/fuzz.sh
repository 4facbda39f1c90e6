#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-20}"
scripts/deps.sh
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j"$(nproc)" --target fuzz_all
for f in build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] || continue
  name=$(basename "$f")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus" build-fuzz/artifacts
  echo "== $name (${secs}s)"
  if ! "$f" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix=build-fuzz/artifacts/ "$corpus" \
       > "build-fuzz/$name.log" 2>&1; then
    tail -n 40 "build-fuzz/$name.log"
    echo "fuzz: $name failed"
    exit 1
  fi
  grep -E "^Done|#[0-9]+.*DONE" "build-fuzz/$name.log" | tail -n 1 || true
done
echo "fuzz: all targets passed"
