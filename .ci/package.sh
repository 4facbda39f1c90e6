#!/usr/bin/env bash
# Makes the Debian package and the tarball from the default build and checks
# them: the package's file list, lintian, appstreamcli, desktop-file-validate,
# and the tarball's portable folder. Any failure fails the run.
# Usage: .ci/package.sh [build folder]   (default: build; built beforehand)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
fail() { echo "PACCHETTO: $*" >&2; exit 1; }

rm -f "$build"/orvalis_*.deb "$build"/Orvalis-*-Linux.tar.gz
(cd "$build" && cpack -G DEB >/dev/null && cpack -G TGZ >/dev/null)
deb=$(ls "$build"/orvalis_*_"$(dpkg --print-architecture)".deb)
echo "== $deb"

# File list: what the system install holds, everything under /usr, nothing
# from /usr/local, /root or the build folder.
names=$(dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for want in "./usr/bin/orvalis -> ../lib/orvalis/Orvalis" ./usr/lib/orvalis/Orvalis ./usr/lib/orvalis/Guida.pdf \
            "./usr/bin/orvalis-report -> ../lib/orvalis/orvalis-report" ./usr/lib/orvalis/orvalis-report \
            ./usr/share/man/man1/orvalis-report.1.gz \
            ./usr/lib/orvalis/plugins/orvalis-print.so \
            ./usr/share/applications/orvalis.desktop ./usr/share/icons/hicolor/scalable/apps/orvalis.svg \
            ./usr/share/metainfo/orvalis.metainfo.xml ./usr/share/doc/orvalis/copyright \
            ./usr/share/doc/orvalis/changelog.gz ./usr/share/man/man1/orvalis.1.gz; do
  grep -qxF -- "$want" <<<"$names" || fail "manca $want"
done
bad=$(grep -vE '^\./(|usr/|usr/lib/|usr/share/|usr/(bin|lib/orvalis|share/(applications|icons|metainfo|doc|man))/.*)$' <<<"$names" || true)
[ -z "$bad" ] || fail "file fuori posto: $bad"
grep -qE 'usr/local|/root|unins000|Dipendenti' <<<"$names" && fail "file che non vanno nel pacchetto"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
grep -rlF -- "$build" "$unpacked/usr/share" && fail "il pacchetto nomina la cartella di build"
file "$unpacked/usr/lib/orvalis/Orvalis" | grep -q ', stripped' || fail "eseguibile non ridotto (strip)"
# The command line runs without a display: no Qt Gui or Widgets among the libraries it loads.
if LD_LIBRARY_PATH= ldd "$unpacked/usr/lib/orvalis/orvalis-report" | grep -E 'libQt6(Gui|Widgets|PrintSupport)'; then
  fail "orvalis-report carica librerie grafiche"
fi
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dipendenze Qt 6 mancanti"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || fail "dipendenza qt6-translations-l10n mancante"

# Validators: errors and warnings fail the run; the README lists the notes
# left and why.
lintian --fail-on error,warning --display-info "$deb"
# The component id is not reverse-DNS: the project owns no domain to build one from.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "$unpacked/usr/share/metainfo/orvalis.metainfo.xml"
desktop-file-validate "$unpacked/usr/share/applications/orvalis.desktop"

# Tarball: the portable folder, stripped, with its LEGGIMI.txt.
tgz=$(ls "$build"/Orvalis-*-Linux.tar.gz)
echo "== $tgz"
top=$(basename "$tgz" .tar.gz)
[ "$(tar tzf "$tgz" | sort | tr '\n' ' ')" = "$top/Guida.pdf $top/LEGGIMI.txt $top/Orvalis $top/orvalis-report $top/plugins/ $top/plugins/orvalis-print.so $top/unins000.dll " ] \
  || fail "contenuto del tarball: $(tar tzf "$tgz" | tr '\n' ' ')"
tar xzf "$tgz" -C "$unpacked"
file "$unpacked/$top/Orvalis" | grep -q ', stripped' || fail "eseguibile del tarball non ridotto (strip)"
echo "Pacchetti controllati."
