#!/usr/bin/env bash
# Builds Tavolin and starts it from a ready folder, run/: the executable, the network
# scripts in run/vbs/ and a sample config.ini (copied only when run/ has none, so the
# user's own library is never overwritten).
#
# Every command of Tavolin changes a real network adapter. So when it can (root or
# sudo, and network namespaces work) this starts the program inside a demo network
# namespace (tools/demo-netns.sh) where nothing on this computer changes. Otherwise it
# warns and starts the program against this computer's adapters.
#
# Without a display it starts the program on a virtual display instead, saves a
# screenshot of the window after start-up, says where, and ends.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/ensure-deps.sh run

# Only the program: the tests and benchmarks (and their packages) are tools/test.sh's.
cmake --preset dev -DBUILD_TESTING=OFF -DTAVOLIN_BENCH=OFF >/dev/null
cmake --build --preset dev --target tavolin -j "$(nproc)"

mkdir -p run/vbs
cp build/dev/tavolin run/tavolin
[[ -e run/config.ini ]] || cp tools/sample/config.ini run/config.ini
cp -a vbs/. run/vbs/

shot=screenshots/tavolin-start.png
command=(run/tavolin)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    command=(xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" tools/screenshot.sh run/tavolin "$shot")
fi

# As root the demo runs directly; otherwise through sudo, which may ask for a password.
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    prompt="[sudo] the demo network namespace needs root; password for %u: "
    as_root=(sudo -p "$prompt" "--preserve-env=DISPLAY,XAUTHORITY,WAYLAND_DISPLAY,XDG_RUNTIME_DIR,QT_QPA_PLATFORM")
    export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
fi

status=0
if { [[ $(id -u) -eq 0 ]] || command -v sudo >/dev/null; } && "${as_root[@]}" tools/demo-netns.sh --check 2>/dev/null; then
    echo "Tavolin runs in a demo network namespace: its commands change only the demo's"
    echo "virtual adapters (198.51.100.0/24), nothing on this computer."
    "${as_root[@]}" tools/demo-netns.sh -- "${command[@]}" || status=$?
    # The program ran as root: give the files it wrote back to the user.
    if [[ $(id -u) -ne 0 ]]; then
        "${as_root[@]}" chown -R "$(id -u):$(id -g)" run screenshots 2>/dev/null || true
    fi
else
    echo "WARNING: no demo network namespace is possible here (it needs root or sudo)." >&2
    echo "WARNING: Tavolin's commands will change THIS computer's network adapters." >&2
    "${command[@]}" || status=$?
fi

if [[ ${#command[@]} -gt 1 && $status -eq 0 ]]; then
    echo "No display found: Tavolin was started on a virtual display."
    echo "Screenshot of the main window after start-up: $shot"
fi
exit "$status"
