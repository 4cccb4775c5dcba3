#!/usr/bin/env bash
# Sets up, builds, and runs every test through CTest, on a virtual display when there is
# no display to use.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --with-tests
scripts/build.sh

if [[ -z "${DISPLAY:-}" ]]; then
    source scripts/virtual-display.sh
    start_virtual_display
fi

cd build
ctest --output-on-failure --timeout 600 "$@"
