#!/bin/sh
# underdisplay.sh openbox|none TEST [ARGS...]: runs a test on a virtual X
# display of its own, under openbox or with no window manager at all.
# Exits 77 (skipped) when the display server or the window manager is missing.
wm=$1
shift
command -v xvfb-run >/dev/null 2>&1 || exit 77
command -v xdotool >/dev/null 2>&1 || exit 77
if [ "$wm" = openbox ] && ! command -v openbox >/dev/null 2>&1; then
  exit 77
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  wm=$1
  shift
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pid=$!
    sleep 1
  fi
  "$@"
  rc=$?
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit $rc
' underdisplay "$wm" "$@"
