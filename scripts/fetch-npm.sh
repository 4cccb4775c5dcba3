#!/usr/bin/env bash
# fetch-npm.sh FOLDER: fetches the npm packages pinned in FOLDER/package-lock.json into
# FOLDER/node_modules (not committed): the Flash emulator in deps/ruffle, the third-party
# Flash test content in deps/testcontent. npm ci refuses a package whose sha512 differs from
# the one in the lock file. Does nothing when every pinned version is already there.
set -euo pipefail
cd "$1"

# "name version" for each dependency in package.json.
pinned_packages() {
    sed -n '/"dependencies"/,/}/s/^ *"\([^"]*\)": *"\([^"]*\)".*/\1 \2/p' package.json
}

installed_version() {
    sed -n '/"version"/{s/.*"version": *"\([^"]*\)".*/\1/p;q}' "node_modules/$1/package.json" \
        2>/dev/null || true
}

missing=()
while read -r name version; do
    [[ "$(installed_version "$name")" == "$version" ]] || missing+=("$name@$version")
done < <(pinned_packages)
if ((${#missing[@]} == 0)); then
    exit 0
fi

if ! command -v npm >/dev/null; then
    echo "npm is missing: install the Debian package npm (scripts/install-deps.sh does)" >&2
    exit 1
fi
echo "Fetching ${missing[*]}"
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
