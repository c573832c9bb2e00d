#!/usr/bin/env bash
# Starts the real program on the X display, sees the notice, presses Enter on its default button and
# sees the main window. Window sizes tell the two apart: 618 x 359 and 408 x 316.
set -euo pipefail
program=$1
[ -n "${DISPLAY:-}" ] || { echo "no X display"; exit 1; }
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=xcb
"$program" & pid=$!
has_window() {
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"Sonveld\".* $1+" && return 0
    sleep 0.1
  done
  echo "no Sonveld window of $1"; xwininfo -root -tree | grep -i sonveld || true; return 1
}
# A first start checks for a newer version before the notice; with no site to reach, that ends in
# a box titled "Sonveld" (smaller than the notice), answered here with Enter.
for _ in $(seq 100); do
  tree=$(xwininfo -root -tree 2>/dev/null)
  grep -q '"Sonveld".* 618x359+' <<<"$tree" && break
  box=$(grep '"Sonveld"' <<<"$tree" | awk '{print $1}' | head -1 || true)
  [ -n "$box" ] && { xdotool windowfocus --sync "$box" key Return 2>/dev/null || true; }
  sleep 0.1
done
has_window 618x359
wid=$(xdotool search --onlyvisible --name '^Sonveld$' | head -1)
xdotool windowfocus --sync "$wid" key Return
has_window 408x316
kill -0 "$pid"
