#!/usr/bin/env bash
# Installs what is missing, builds, lays down the program folder and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j"$(nproc)"
folder="$PWD/build/Orvalis"
if [ ! -x "$folder/Orvalis" ]; then
  echo "Cartella del programma pronta in $folder (il programma non si avvia ancora)."
  exit 0
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Nessuno schermo disponibile. Per provarlo senza schermo:"
  echo "  xvfb-run -a -s \"-screen 0 1600x1000x24\" \"$folder/Orvalis\""
  exit 0
fi
exec "$folder/Orvalis"
