#!/usr/bin/env bash
# Builds a small program that shows the about window, runs it on a virtual display
# under German settings and saves a picture of the screen and an enlarged cut-out
# of the window:
#   tools/screenshot-about.sh [build folder] [picture.png]
# gives picture.png (the whole screen) and picture-zoom.png (the window, 4 x).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
picture=${2:-$build/screenshots/about.png}
mkdir -p "$(dirname "$picture")"

[[ -f "$build/build.ninja" ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target about_screenshot >/dev/null

# The window shows this file's date; an odd second shows the rounding down.
stamped=$(mktemp)
trap 'rm -f "$stamped"' EXIT
touch -d "2004-05-07 09:15:43" "$stamped"

# Without a compositing manager the X server shows a translucent window's unpainted
# pixels as black; xcompmgr (Debian package xcompmgr) shows them as on a desktop.
if ! command -v xcompmgr >/dev/null; then
    echo "xcompmgr is not installed: the window's unpainted corners will look black" >&2
fi
export LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb
# shellcheck disable=SC2016 # the inner shell expands the script's variables
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    if command -v xcompmgr >/dev/null; then
        xcompmgr & compositor=$!
        trap "kill $compositor" EXIT
        sleep 0.5
    fi
    "$0" "$1" "$2"' "$build/tests/about_screenshot" "$stamped" "$picture"

# The window is centred on the 1024 x 768 screen: 258 x 88 at (383, 340).
convert "$picture" -crop 278x108+373+330 +repage -scale 400% "${picture%.png}-zoom.png"
echo "$picture"
