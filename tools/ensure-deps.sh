#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tavolin need.
# Quick when everything is already there: only missing packages are installed.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format shellcheck
    qt6-base-dev qt6-translations-l10n libgl-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-dejavu-extra xvfb xauth x11-utils xcompmgr imagemagick locales
    iproute2 dnsmasq-base isc-dhcp-client busybox udhcpc iputils-ping
    wine wine64 # the Windows scripts' tests: Wine's script host and WMI
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The about window's date test needs a German locale; a fresh machine has only C.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
fi
