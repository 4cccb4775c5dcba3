#!/usr/bin/env bash
# Runs an end-to-end test on a virtual display of its own under the window manager named
# first (openbox, xfwm4 or i3): underwm.sh i3 tst_e2e_lobby [arguments].
set -euo pipefail
export VESK_WM=$1
shift
source "$(dirname "$0")/../../scripts/virtual-display.sh"
start_virtual_display
"$@"
