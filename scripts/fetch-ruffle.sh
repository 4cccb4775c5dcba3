#!/usr/bin/env bash
# Fetches the Flash emulator the client injects into hosted pages: the exact version pinned
# in deps/ruffle/package-lock.json, into deps/ruffle/node_modules (not committed). npm ci
# refuses a package whose sha512 differs from the one in the lock file. Does nothing when
# the pinned version is already there.
set -euo pipefail
cd "$(dirname "$0")/../deps/ruffle"

package=node_modules/@ruffle-rs/ruffle
pinned=$(sed -n 's/.*"@ruffle-rs\/ruffle": *"\([^"]*\)".*/\1/p' package.json)
installed=$(sed -n 's/.*"version": *"\([^"]*\)".*/\1/p' "$package/package.json" 2>/dev/null || true)
if [[ -n "$pinned" && "$installed" == "$pinned" && -f "$package/ruffle.js" ]]; then
    exit 0
fi

if ! command -v npm >/dev/null; then
    echo "npm is missing: install the Debian package npm (scripts/install-deps.sh does)" >&2
    exit 1
fi
echo "Fetching @ruffle-rs/ruffle $pinned"
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
