#!/usr/bin/env bash
# Starts a Tavolin executable on the current X display, waits until its main window
# has appeared and painted, saves a picture of the whole screen and ends the program.
#   tools/screenshot.sh <executable> <picture.png>
# Run it on a virtual display: xvfb-run tools/screenshot.sh run/tavolin shot.png
set -euo pipefail
program=$1
picture=$2
mkdir -p "$(dirname "$picture")"

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# The window appears once the first-show work (adapters, tree) is done.
for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Tavolin"'; then
        break
    fi
    kill -0 "$pid" 2>/dev/null || { echo "Tavolin ended before its window appeared" >&2; exit 1; }
    sleep 0.2
done
sleep 1 # let the first paint finish
import -window root "$picture"
