#!/usr/bin/env bash
# Sets up, builds, and starts the client against the bundled demo platform.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

port=$(sed -n 's/^VESK_DEMO_PORT:STRING=//p' build/CMakeCache.txt)
# Flash Player asks port 843 for a site's master socket policy; only root may open it.
policy=()
if [[ $(id -u) -eq 0 ]]; then
    policy=(--socket-policy-port 843)
fi
build/demo/vesk-demo-platform --port "$port" "${policy[@]}" &
demo=$!
trap 'kill "$demo" 2>/dev/null || true' EXIT

# Chromium refuses to start as root with its sandbox on.
if [[ $(id -u) -eq 0 ]]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
build/vesk
