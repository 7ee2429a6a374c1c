#!/usr/bin/env bash
# Prints the folder of the static Qt for Windows (mingw-w64): $TAVOLIN_QT_MINGW when
# set, else build/qt6-mingw, unpacked from ../shared/qt6-mingw/ or built from Debian's
# source by tools/build-qt-mingw.sh. Exits 1, printing nothing, with --if-at-hand when
# neither the variable nor the unpacked kit nor the archive is there.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n "${TAVOLIN_QT_MINGW:-}" ]]; then
    echo "$TAVOLIN_QT_MINGW"
    exit 0
fi
kit=$PWD/build/qt6-mingw
archive=../shared/qt6-mingw/qt6-mingw.tar.xz
if [[ ! -f "$kit/lib/cmake/Qt6/Qt6Config.cmake" ]]; then
    if [[ -f "$archive" ]]; then
        rm -rf "$kit" && mkdir -p "$kit"
        tar -C "$kit" -xJf "$archive"
    elif [[ "${1:-}" == "--if-at-hand" ]]; then
        exit 1
    else
        echo "Building the static Qt for Windows from Debian's source (one to two hours)..." >&2
        tools/build-qt-mingw.sh "$kit" >&2
    fi
fi
echo "$kit"
