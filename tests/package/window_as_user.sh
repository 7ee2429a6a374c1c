#!/usr/bin/env bash
# On the current X display: starts the program, waits for its main window, checks the title,
# class and icon the desktop takes from it, saves a picture of the screen and ends the program.
#   window_as_user.sh <program> <picture.png>
set -euo pipefail
program=$1
picture=$2

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 150); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Tavolin": \(/ { print $1; exit }')
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window appeared" >&2; exit 1; }
    sleep 0.2
done
[[ -n "$window" ]] || { echo "no window titled Tavolin appeared" >&2; exit 1; }
sleep 1 # let the first paint finish

properties=$(xprop -id "$window" WM_NAME WM_CLASS _NET_WM_ICON)
grep -q 'WM_NAME(.*) = "Tavolin"' <<<"$properties" || { echo "window title: $properties" >&2; exit 1; }
grep -q 'WM_CLASS(STRING) = "tavolin"' <<<"$properties" || { echo "window class: $properties" >&2; exit 1; }
grep -q '_NET_WM_ICON(CARDINAL) = ' <<<"$properties" || { echo "the window has no icon" >&2; exit 1; }
import -window root "$picture"
