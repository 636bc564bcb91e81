#!/bin/bash
# make package: the Debian package built by CPack, its control fields and
# contents, then unpacked with dpkg -x into a temporary root and the
# programs run headless from there. It has no maintainer scripts and only
# files of its own, so its removal takes away everything it brought.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 source=$2 version=$3
. "$source/tests/install/installed_checks.sh"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT

# The record of a make install, which make uninstall follows: the package's
# staging must leave it as it was (or absent), or an uninstall would take
# away the package's files under /usr.
record="$build/velmora_installed.txt"
record_before=$(cat "$record" 2>/dev/null || echo absent)
# Quick compression: the test looks at the contents, not the size.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
    > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; echo "FAIL: cpack" >&2; exit 1; }
[ "$(cat "$record" 2>/dev/null || echo absent)" = "$record_before" ] ||
    fail "making the package changed the install record $record"
deb=$(ls "$tmp"/out/*.deb)
[ "$(basename "$deb")" = "velmora_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = velmora ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libpng; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
mkdir "$tmp/control" && dpkg-deb -e "$deb" "$tmp/control"
members=$(ls "$tmp/control" | tr '\n' ' ')
[ "$members" = "control md5sums " ] || fail "control members: $members"

dpkg -x "$deb" "$tmp/root"
check_tree "$tmp/root" /usr "$build"
run_installed "$tmp/root" /usr "$tmp/work"
check_desktop_entry_and_manuals "$tmp/root" /usr
exit $((failures > 0))
