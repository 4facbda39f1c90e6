#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need.
# Does nothing when they are all present; uses sudo when not root.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
      qt6-translations-l10n
      libbenchmark-dev clang clang-format libclang-rt-14-dev libzint-dev zlib1g-dev unzip zip
      libxlsxwriter-dev
      libreoffice-calc-nogui
      fonts-dejavu fonts-liberation poppler-utils xvfb xauth openbox xdotool zbar-tools
      dpkg-dev file fakeroot lintian appstream desktop-file-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installo i pacchetti mancanti: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
