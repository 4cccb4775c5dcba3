#!/usr/bin/env bash
# checkpackage.sh <build dir> <version>: makes the Debian package with CPack and checks what a
# player would get: every file in its place (the icon at each theme size drawn at that size),
# nothing of the demo, tests or benchmarks, the computed and the run-time dependencies, a
# menu entry and metadata the desktop's validators accept, and no lintian error.
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/vesk_"$version"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no vesk_${version}_*.deb" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

dpkg-deb -x "$deb" "$work/root"
(cd "$work/root" && find . -type f | sed 's|^\./||' | sort) >"$work/files"

app=com.kivo.vesk
expected=(
    usr/bin/vesk
    usr/share/applications/$app.desktop
    usr/share/metainfo/$app.metainfo.xml
    usr/share/man/man6/vesk.6.gz
    usr/share/doc/vesk/copyright
    usr/share/doc/vesk/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
# Every file the pages may load from the emulator, as the build copies it.
for file in "$build"/ruffle/*.js "$build"/ruffle/*.wasm; do
    expected+=("usr/share/vesk/ruffle/$(basename "$file")")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/files" || fail "missing $path"
done
# Nothing else: neither the demo platform, the tests, the benchmarks nor the skin generator.
unexpected=$(printf '%s\n' "${expected[@]}" | sort | comm -13 - "$work/files")
[[ -z $unexpected ]] || fail "unexpected files: $unexpected"

for size in 16 22 24 32 48 64 128 256; do
    icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
    [[ -f $icon ]] && { file -b "$icon" | grep -q "PNG image data, $size x $size"; } ||
        fail "the ${size}x$size icon is not a $size-pixel PNG"
done
file -b "$work/root/usr/bin/vesk" | grep -q "^ELF.*, stripped" || fail "the program is not a stripped ELF"

[[ $(dpkg-deb -f "$deb" Package) == vesk ]] || fail "the package is not named vesk"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed from the linked libraries, and loaded at run time.
for package in libc6 libqt6core6 libqt6widgets6 libqt6webenginecore6 libqt6webenginewidgets6 \
    libqt6webenginecore6-bin libxcb1 libxcb-shape0 fonts-wqy-microhei qt6-qpa-plugins qt6-translations-l10n \
    xdg-utils; do
    grep -qE "(^|, )$package( \(|,|$)" <<<"$depends" || fail "Depends lacks $package"
done

desktop=$work/root/usr/share/applications/$app.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the menu entry"
grep -qx "Icon=$app" "$desktop" || fail "the menu entry's icon is not $app"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $work/root/usr/bin/$exec_program ]] || fail "the menu entry starts $exec_program, not the installed program"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "appstreamcli refuses the metadata"
manual_warnings=$(zcat "$work/root/usr/share/man/man6/vesk.6.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
[[ -z $manual_warnings ]] || fail "the manual does not format cleanly: $manual_warnings"

lintian --fail-on error "$deb" || fail "lintian reports errors"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checked"
