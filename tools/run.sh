#!/usr/bin/env bash
# Builds Tavolin and starts it from a ready folder, run/: the executable, the network
# scripts in run/vbs/ and a sample config.ini (copied only when run/ has none, so the
# user's own library is never overwritten).
# Without a display it starts the program on a virtual display instead, saves a
# screenshot of the window after start-up, says where, and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure-deps.sh

cmake --preset dev >/dev/null
cmake --build --preset dev --target tavolin -j "$(nproc)"

mkdir -p run/vbs
cp build/dev/tavolin run/tavolin
[[ -e run/config.ini ]] || cp tools/sample/config.ini run/config.ini
if [[ -d vbs ]]; then
    cp -a vbs/. run/vbs/
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec run/tavolin
fi

shot=screenshots/tavolin-start.png
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" tools/screenshot.sh run/tavolin "$shot"
echo "No display found: Tavolin was started on a virtual display."
echo "Screenshot of the main window after start-up: $shot"
