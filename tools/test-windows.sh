#!/usr/bin/env bash
# Builds the Windows program and its tests and runs them with Wine (own prefix in
# build/wine): the unit tests, then the real tavolin.exe from the zip, unpacked into a
# folder "Büro Ü", on a virtual display with Wine's script host and fake scripts that
# record their arguments. Skips (status 0) when no Qt kit for Windows is at hand;
# fails instead when CI=true. Pictures go to screenshots/windows-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if ! kit=$(tools/qt-mingw-kit.sh --if-at-hand); then
    [[ "${CI:-}" == "true" ]] && { echo "no Qt kit for Windows (../shared/qt6-mingw/)" >&2; exit 1; }
    echo "Windows tests skipped: no Qt kit for Windows (set TAVOLIN_QT_MINGW or provide ../shared/qt6-mingw/)"
    exit 0
fi
export TAVOLIN_QT_MINGW=$kit
zip=$(tools/build-windows.sh --tests | tail -n 1)

export WINEPREFIX=${TAVOLIN_WINEPREFIX:-$root/build/wine}
export WINEDEBUG=-all
# No offer to install Wine's .NET or HTML engines: its window would wait for an answer.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi

# Wine's desktop process keeps the display it was started on for the life of its
# server: a program started later on another display gets no window at all. So
# each step below that brings its own display also brings its own server.
own_wineserver() {
    wineserver -k 2>/dev/null || true
    wineserver -w
}

echo "== Windows unit tests (Wine)"
own_wineserver
wine build/windows/windows_unit_tests.exe --gtest_brief=1

echo "== tavolin.exe on a virtual display (Wine)"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
parent="$work/Büro Ü"
mkdir -p "$parent"
unzip -q "$zip" -d "$parent"
cp tests/windows/fake_vbs/*.vbs "$parent/Tavolin/vbs/"
mkdir -p screenshots
own_wineserver
xvfb-run -a -s "-screen 0 800x600x24" tools/windows-window-check.sh "$parent/Tavolin" "$root/screenshots"
# On a virtual display with Windows' own platform plugin: the
# offscreen one finds no fonts under Wine, so every text would be measured in a
# stand-in face.
echo "== Windows window tests (Wine, virtual display)"
own_wineserver
xvfb-run -a -s "-screen 0 1024x768x24" wine build/windows/windows_window_tests.exe --gtest_brief=1

# The real scripts inside a network namespace of our own.
if [[ -f windows/vbs/adapter.vbs && -f windows/vbs/getipconfig.vbs ]]; then
    if [[ $(id -u) -eq 0 ]] && ip netns list >/dev/null 2>&1; then
        echo "== tavolin.exe with the real scripts in a network namespace (Wine)"
        real="$work/Real Ü"
        mkdir -p "$real"
        unzip -q "$zip" -d "$real"
        own_wineserver
        tools/windows-real-scripts-check.sh "$real/Tavolin" "$root/screenshots"
    elif [[ "${CI:-}" == "true" ]]; then
        echo "the real Windows scripts need root for their network namespace" >&2
        exit 1
    else
        echo "real Windows scripts skipped: they need root for a network namespace"
    fi
fi
echo "Windows tests passed"
