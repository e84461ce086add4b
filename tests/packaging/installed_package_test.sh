#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into an empty root and starts
# the unpacked program on a user who has never run it: it must find its own files there,
# place the initial catalogue in the user's data folder, draw its main window and load its
# trailer player. Then lintian judges the package.
# Usage: installed_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/shelvio_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single shelvio_<version>_amd64.deb in $work/out"
deb=${debs[0]}

root="$work/root"
dpkg -x "$deb" "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
app=io.github.shelvio.Shelvio
for file in usr/bin/shelvio \
            "usr/lib/$multiarch/shelvio/shelvio-trailer-player.so" usr/share/man/man1/shelvio.1.gz \
            usr/share/shelvio/Shelvio.mdb usr/share/shelvio/ShelvioHelp.pdf \
            usr/share/shelvio/dropdowncontent.js "usr/share/shelvio/Skins/Default - Orange/colors.txt" \
            "usr/share/applications/$app.desktop" "usr/share/metainfo/$app.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$app.svg" \
            "usr/share/icons/hicolor/16x16/apps/$app.png" "usr/share/icons/hicolor/256x256/apps/$app.png" \
            usr/share/doc/shelvio/copyright usr/share/doc/shelvio/changelog.Debian.gz; do
    [ -f "$root/$file" ] || fail "the package lacks $file"
done
file -b "$root/usr/bin/shelvio" | grep -q "stripped" && ! file -b "$root/usr/bin/shelvio" | grep -q "not stripped" ||
    fail "the program is not stripped"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" || fail "the package does not depend on Qt Widgets"

# A user who has never started Shelvio: every per-user folder is new and empty.
user="$work/user"
mkdir -p "$user/home" "$user/data" "$user/config" "$user/cache" "$user/runtime"
chmod 700 "$user/runtime"
run() {
    env -i PATH=/usr/bin:/bin HOME="$user/home" XDG_DATA_HOME="$user/data" \
        XDG_CONFIG_HOME="$user/config" XDG_CACHE_HOME="$user/cache" XDG_RUNTIME_DIR="$user/runtime" \
        QT_QPA_PLATFORM=offscreen "$@" "$root/usr/bin/shelvio"
}
run SHELVIO_QUIT_AFTER_START=1 || fail "the unpacked program did not start and end cleanly"
[ -s "$user/data/Shelvio/Shelvio.mdb" ] || fail "the initial catalogue was not placed for the new user"
[ -f "$user/data/Shelvio/Skins/Default - Orange/colors.txt" ] || fail "the skins were not placed for the new user"
cmp -s "$root/usr/share/shelvio/Shelvio.mdb" "$user/data/Shelvio/Shelvio.mdb" ||
    fail "the user's catalogue is not the installed initial catalogue"
[ -f "$user/config/Shelvio/Shelvio.ini" ] || fail "no settings were stored for the new user"
run SHELVIO_CHECK_PLAYER_MODULE=1 || fail "the unpacked program did not load its trailer player"

# Errors fail the test; warnings are for the maintainer to read.
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "PASS: $(basename "$deb")"
