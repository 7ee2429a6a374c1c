#!/usr/bin/env bash
# Installs the Debian packages Tavolin needs, and only those of the sets asked for:
#   tools/ensure-deps.sh run    building and running the program, its network scripts and
#                               the demo network namespace (tools/run.sh)
#   tools/ensure-deps.sh test   all of run, and everything the tests, benchmarks, fuzzers and
#                               the package test need, with the German locale (tools/test.sh)
# Quick when everything is already there: only missing packages are installed.
set -euo pipefail

set_name=${1:-test}

# Building and running: compiler, Qt, ICU; the scripts' tools; the demo's DHCP server; a
# virtual display and a screenshot tool for a machine without a display.
run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-translations-l10n libgl-dev libicu-dev fonts-dejavu-core
    iproute2 isc-dhcp-client busybox udhcpc dnsmasq-base
    xvfb xauth x11-utils imagemagick
)
# Testing: the test and benchmark libraries, clang for the fuzzers, the window tests' fonts
# and compositor, the network tests' ping, Debian's packaging tools for the package test,
# Wine's script host and WMI for the Windows scripts' tests, and for the Windows build the
# cross compiler, GoogleTest's sources, the zip and its window check's xdotool.
test_packages=(
    clang libclang-rt-14-dev clang-format shellcheck libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-extra xcompmgr locales iputils-ping
    debhelper dpkg-dev fakeroot lintian appstream desktop-file-utils bash-completion file
    wine wine64
    g++-mingw-w64-x86-64-posix googletest zip xdotool
)

case $set_name in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac

# Root's work goes through sudo, whose prompt says why it asks: as_root REASON COMMAND...
as_root() {
    local reason=$1
    shift
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo -p "[sudo] $reason needs root; password for %u: " "$@"
    fi
}

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing the Debian packages that are missing: ${missing[*]}"
    as_root "installing Debian packages" apt-get update -qq
    as_root "installing Debian packages" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The about window's date test needs a German locale; a fresh machine has only C.
if [[ $set_name == test ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    echo "Adding the locale de_DE.UTF-8 for the tests (in /etc/locale.gen, then locale-gen)"
    as_root "adding the locale de_DE.UTF-8" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root "adding the locale de_DE.UTF-8" tee -a /etc/locale.gen >/dev/null
    as_root "adding the locale de_DE.UTF-8" locale-gen >/dev/null
fi
