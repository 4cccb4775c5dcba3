#!/usr/bin/env bash
# Sets up, builds, and runs the tests through CTest, on a virtual display when there is no
# display to use. The window tests under the other window managers (label wm) and in a
# Wayland session (label wayland) start desktops of their own and take long: they run only
# with --other-desktops, which runs them alone (.ci/run runs both ways).
set -euo pipefail
cd "$(dirname "$0")"
labels=(-LE '^(wm|wayland)$')
if [[ "${1:-}" == "--other-desktops" ]]; then
    labels=(-L '^(wm|wayland)$')
    shift
fi
scripts/install-deps.sh --with-tests
scripts/build.sh

if [[ -z "${DISPLAY:-}" ]]; then
    source scripts/virtual-display.sh
    start_virtual_display
fi

cd build
ctest --output-on-failure --timeout 600 "${labels[@]}" "$@"
