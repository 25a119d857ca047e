#!/bin/sh
# Makes the Debian package with CPack into a temporary folder and checks it: its control
# fields, that it holds the program and its data only, its changelog's version, and that
# lintian reports no error.
# Usage: check-package.sh CPACK CPACK_CONFIG VERSION
set -eu
cpack=$1
config=$2
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cpack" --config "$config" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
}
set -- "$work"/kelvo-pictarium_*.deb
[ -f "$1" ] || fail "no kelvo-pictarium_*.deb in $(ls "$work")"
deb=$1
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kelvo-pictarium ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
# By hand: Qt's plugins and translations, and the package with the default CMYK profile.
# From dpkg-shlibdeps: Qt, libc and the libraries the program links.
for package in qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n libgs-common \
               libqt6core6 libqt6widgets6 libqt6printsupport6 libexiv2-27 libical3 libqpdf29 \
               liblcms2-2 libc6; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "Depends lacks $package"
done
echo "Recommends: $(field Recommends)"
description=$(field Description)
[ "$(echo "$description" | wc -l)" -ge 3 ] || fail "no extended description: $description"
echo "$description" | awk 'length > 80 { bad = 1 } END { exit bad }' ||
    fail "description lines longer than 80 characters"

# No maintainer scripts: the desktop, MIME and icon caches follow dpkg triggers.
dpkg-deb --control "$deb" "$work/control"
scripts=$(cd "$work/control" && ls | grep -v -x -e control -e md5sums || true)
[ -z "$scripts" ] || fail "maintainer scripts: $scripts"

dpkg-deb --extract "$deb" "$work/root"
executables=$(cd "$work/root" && find . -type f -perm /111 | sort)
[ "$executables" = ./usr/bin/kelvo-pictarium ] || fail "executables: $executables"
others=$(cd "$work/root/usr" && find . -mindepth 1 -maxdepth 2 -type d | sort | tr '\n' ' ')
[ "$others" = "./bin ./share ./share/applications ./share/doc ./share/icons ./share/kelvo-pictarium ./share/man ./share/metainfo ./share/mime " ] ||
    fail "folders: $others"
# Stripped: no debugging sections left in the program.
if readelf -S "$work/root/usr/bin/kelvo-pictarium" | grep -q '\.debug_'; then
    fail "the program is not stripped"
fi
changelog=$(gzip -dc "$work/root/usr/share/doc/kelvo-pictarium/changelog.gz" |
            dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] || fail "the changelog's first entry is $changelog, not $version"

if [ "${KVP_SANITIZE:-0}" = 1 ]; then
    echo "lintian skipped: the sanitizer build's program is no program to ship"
else
    lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"
fi
echo "package checked"
