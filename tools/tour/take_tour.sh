#!/bin/sh
# Takes the README's screenshots: builds orvalis_tour, runs it on a virtual
# X display and writes docs/*.png, reduced to a palette to keep them small.
# Usage: tools/tour/take_tour.sh [BUILD_DIR]   (default: build)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
out=$root/docs

if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = "$root/build" ]; then
    (cd "$root" && cmake --preset default -G Ninja)
  else
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
fi
cmake --build "$build" --target orvalis_tour
mkdir -p "$out"

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  "$build/tools/tour/orvalis_tour" "$shots"

for name in login menu anagrafica accesso riepilogo scheda orelavorate cartellino; do
  if [ ! -s "$shots/$name.png" ]; then
    echo "missing $name.png" >&2
    exit 1
  fi
  if command -v convert >/dev/null 2>&1; then
    convert "$shots/$name.png" -strip -dither None -colors 256 "PNG8:$out/$name.png"
  else
    cp "$shots/$name.png" "$out/$name.png"
  fi
  echo "docs/$name.png"
done
