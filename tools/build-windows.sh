#!/usr/bin/env bash
# Cross-compiles the portable Windows program and packs it:
#   dist/tavolin-windows-x64.zip  with  Tavolin\tavolin.exe, Tavolin\vbs\*.vbs, Tavolin\config.ini
# The static Qt for Windows comes from $TAVOLIN_QT_MINGW, else from ../shared/qt6-mingw/
# (unpacked once into build/qt6-mingw), else it is built from Debian's source into
# build/qt6-mingw (one to two hours, tools/build-qt-mingw.sh).
#   tools/build-windows.sh [--tests]   --tests also builds the Windows test programs
# The last line printed is the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

targets=(tavolin)
[[ "${1:-}" == "--tests" ]] && targets+=(windows_unit_tests windows_window_tests)

kit=$(tools/qt-mingw-kit.sh)

build=build/windows
cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$kit" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DTAVOLIN_WERROR="$([[ "${CI:-}" == "true" ]] && echo ON || echo OFF)" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >&2

# The exe must import nothing but Windows' own libraries.
imports=$(x86_64-w64-mingw32-objdump -p "$build/tavolin.exe" | sed -n 's/^\tDLL Name: //p')
foreign=$(grep -viE '^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|winmm|imm32|ws2_32|uxtheme|dwmapi|version|netapi32|userenv|shlwapi|uuid|setupapi|wtsapi32|mpr|shcore|d3d9|d3d11|dxgi|dwrite|d2d1|authz|crypt32|secur32|bcrypt|winspool\.drv|msvcrt|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$imports" || true)
if [[ -n "$foreign" ]]; then
    echo "tavolin.exe imports libraries Windows does not have: $foreign" >&2
    exit 1
fi

stage=build/windows/package
rm -rf "$stage" dist/tavolin-windows-x64.zip
mkdir -p "$stage/Tavolin/vbs" dist
cp "$build/tavolin.exe" "$stage/Tavolin/"
# The scripts as they ship: each one whole, with the shared part copied in.
tools/assemble-windows-scripts.sh "$stage/Tavolin/vbs"
# The sample library with Windows line ends, as Windows writes it.
sed 's/\r*$/\r/' tools/sample/config.ini >"$stage/Tavolin/config.ini"
(cd "$stage" && zip -q -r -X "$root/dist/tavolin-windows-x64.zip" Tavolin)
echo "$root/dist/tavolin-windows-x64.zip"
