#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian 12 machine, then fetches the
# pinned npm packages: the Flash emulator and the Flash test content the demo platform
# serves. Safe to run again: it only asks apt for packages that are missing and npm for
# versions that are not there yet.
set -euo pipefail

build_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev qt6-httpserver-dev qt6-websockets-dev qt6-declarative-dev
    libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev libgl-dev libxkbcommon-dev libfontconfig-dev
    libpsl-dev liblzma-dev zlib1g-dev
)
run_packages=(fonts-wqy-microhei qt6-qpa-plugins qt6-translations-l10n xdg-utils)
test_packages=(
    xvfb xauth openbox trayer xdotool x11-utils x11-xserver-utils imagemagick libglib2.0-bin procps
    dpkg-dev file desktop-file-utils appstream lintian groff-base
    # The other desktops players run: window managers, and a Wayland session with a bus.
    xfwm4 xfconf i3-wm weston xwayland dbus-daemon dbus-session-bus-common
)

wanted=("${build_packages[@]}" "${run_packages[@]}")
if [[ "${1:-}" == "--with-tests" ]]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
# npm fetches the pinned packages. Any npm will do: a Node.js from elsewhere brings its own,
# and Debian's npm package would conflict with it.
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "Missing packages: ${missing[*]} (run as root, or install them)" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

root=$(dirname "$0")/..
for folder in deps/ruffle deps/testcontent; do
    "$root/scripts/fetch-npm.sh" "$root/$folder"
done
