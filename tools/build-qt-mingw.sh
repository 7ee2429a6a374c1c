#!/usr/bin/env bash
# Builds the static Qt 6 for 64-bit Windows that tools/build-windows.sh links against,
# from Debian's own qt6-base source package, the version of the host's Qt tools (moc,
# rcc, uic), with Debian's mingw-w64 cross compiler. Takes one to two hours on two cores.
#   tools/build-qt-mingw.sh PREFIX
# Only qtbase: Core, Gui, Widgets, Test, the windows, offscreen and minimal platform
# plugins; no OpenGL, network, SQL, D-Bus, printing or ICU (Windows sorts itself).
set -euo pipefail
prefix=${1:?usage: tools/build-qt-mingw.sh PREFIX}
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ver=$(dpkg-query -W -f '${Version}' qt6-base-dev)
# Debian's source list: the binary one with the source type.
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$work/src.sources"
mkdir -p "$work/lists/partial"
apt_src=(-o Dir::Etc::sourcelist="$work/src.sources" -o Dir::Etc::sourceparts=- -o Dir::State::Lists="$work/lists")
apt-get update "${apt_src[@]}" >/dev/null
(cd "$work" && apt-get source --download-only "${apt_src[@]}" "qt6-base=$ver" >/dev/null)
tar -C "$work" -xJf "$work"/qt6-base_*.orig.tar.xz
srcdir=$(echo "$work"/qtbase-everywhere-src-*)
# Qt 6.4's windows platform plugin calls OpenGL code in a build without OpenGL.
sed -i '/^static inline bool isSoftwareGl()/,/^}/ s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$srcdir/src/plugins/platforms/windows/qwindowswindow.cpp"
# Debian's source leaves out the tablet (wintab) headers: tablet events are off.
cmake -G Ninja -S "$srcdir" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_static_runtime=ON -DFEATURE_tabletevent=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF >/dev/null
cmake --build "$work/build" --parallel
cmake --install "$work/build" >/dev/null
echo "$prefix"
