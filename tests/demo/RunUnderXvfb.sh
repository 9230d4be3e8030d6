#!/usr/bin/env bash
# Runs the demonstration in a real X11 window on a private Xvfb server: finds Form1,
# clicks Button1, sees and closes the first dialog and then the second, asks Form1 to
# close as a window manager does, and requires exit code 0. Screenshots of the window and
# of both dialogs go to OUTPUT-DIR (window.png, dialog1.png, dialog2.png).
# Usage: RunUnderXvfb.sh DEMO-BINARY WMDELETE-BINARY OUTPUT-DIR
set -euo pipefail

demo=$1 wmdelete=$2 output=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
mkdir -p "$output"
rm -f "$output"/window.png "$output"/dialog1.png "$output"/dialog2.png
work=$(mktemp -d)
xvfb_pid='' demo_pid=''
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$output/failure.png" 2>/dev/null || true; fi
  [ -s "$work/demo.err" ] && sed 's/^/demo stderr: /' "$work/demo.err" >&2
  exit 1
}

# waitfor SECONDS DESCRIPTION COMMAND...: retries COMMAND every 0.1 s until it succeeds.
waitfor() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $seconds s"
    sleep 0.1
  done
}

# The server picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
waitfor 15 "display number from Xvfb" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work"

"$demo" 2>"$work/demo.err" &
demo_pid=$!

# Without the time stamps ImageMagick writes, an unchanged picture is an unchanged file.
shoot() { import -window "$1" -strip -define png:exclude-chunks=date,time "$2"; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
found_one() { local ids; ids=$(visible "$1"); [ -n "$ids" ] && [ "$(wc -l <<<"$ids")" -eq 1 ]; }

waitfor 20 "window Form1" found_one '^Form1$'
form=$(visible '^Form1$')
geometry=$(xdotool getwindowgeometry "$form")
grep -q 'Geometry: 379x173' <<<"$geometry" || fail "Form1 is not 379x173: $geometry"
grep -q 'Position: 370,244' <<<"$geometry" || fail "Form1 is not at 370,244: $geometry"
sleep 0.3  # let the first paint land before the picture
shoot "$form" "$output/window.png"

# The dialogs carry the program's name as their title.
dialog_title='^PunyCodeDemo$'
[ -z "$(visible "$dialog_title")" ] || fail "a dialog is open before the click"
# The middle of Button1 (56,32 153x41).
xdotool mousemove --window "$form" 132 52 click 1

previous=''
for shot in dialog1 dialog2; do
  waitfor 20 "$shot" found_one "$dialog_title"
  dialog=$(visible "$dialog_title")
  [ "$dialog" != "$previous" ] || fail "$shot is the window of the dialog before it"
  sleep 0.3
  shoot "$dialog" "$output/$shot.png"
  # Return presses the dialog's OK button, its default.
  xdotool windowfocus "$dialog" key Return
  gone() { [ -z "$(visible "$dialog_title" | grep -x "$dialog")" ]; }
  waitfor 20 "closing of $shot" gone
  previous=$dialog
done
sleep 0.5
[ -z "$(visible "$dialog_title")" ] || fail "a third dialog opened"
kill -0 "$demo_pid" 2>/dev/null || fail "the program ended before Form1 was closed"

"$wmdelete" "$form" || fail "WM_DELETE_WINDOW could not be sent to Form1"
ended() { ! kill -0 "$demo_pid" 2>/dev/null; }
waitfor 20 "end of the program after WM_DELETE_WINDOW" ended
status=0
wait "$demo_pid" || status=$?
demo_pid=''
[ "$status" -eq 0 ] || fail "exit code $status after Form1 was closed"
echo "PASS: Form1, two dialogs, exit code 0; screenshots in $output"
