#!/bin/bash
# make package: the Debian package built twice, in two directories, as
# cmake/package.sh builds it (release, Debian's hardening flags, the last
# commit's timestamps), and the two compared byte for byte; lintian and the
# control fields; then the package unpacked with dpkg -x into a temporary
# root and the programs run headless from there. It has no maintainer
# scripts and only files of its own, so its removal takes away everything
# it brought.
#
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION JOBS
set -u
build=$1 source=$2 version=$3 jobs=$4
. "$source/tests/install/installed_checks.sh"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT

for pass in a b; do
    "$source/cmake/package.sh" "$source" "$tmp/$pass" "$jobs" > "$tmp/package-$pass.log" 2>&1 ||
        { cat "$tmp/package-$pass.log"; echo "FAIL: cmake/package.sh" >&2; exit 1; }
done
deb=$(ls "$tmp"/a/*.deb)
[ "$(basename "$deb")" = "velmora_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "package file $(basename "$deb")"
cmp "$deb" "$tmp/b/$(basename "$deb")" || fail "two builds of the package differ"
# The staging of a package is no install: it leaves no record for make uninstall.
[ ! -e "$tmp/a/velmora_installed.txt" ] || fail "making the package wrote an install record"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velmora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
for name in Maintainer Homepage; do
    [ -n "$(field $name)" ] || fail "no $name field"
done
depends=$(field Depends)
for library in libsdl2 libpng; do
    [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
mkdir "$tmp/control" && dpkg-deb -e "$deb" "$tmp/control"
members=$(ls "$tmp/control" | tr '\n' ' ')
[ "$members" = "control md5sums " ] || fail "control members: $members"

# Installed-Size as dpkg counts it: each file in KiB rounded up, one for
# every directory and link.
dpkg -x "$deb" "$tmp/root"
counted=$(cd "$tmp/root" && find . -mindepth 1 \( -type f -printf '%s\n' \) -o -printf '1024\n' |
          awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
[ "$(field Installed-Size)" = "$counted" ] ||
    fail "Installed-Size $(field Installed-Size), the contents $counted KiB"

# lintian, pedantic: no error and no warning (its overrides cover only the
# spellings the programs keep from the original).
lintian --pedantic --fail-on error,warning "$deb" > "$tmp/lintian.log" 2>&1 ||
    fail "lintian:"$'\n'"$(cat "$tmp/lintian.log")"
grep -E '^[EW]: ' "$tmp/lintian.log" && fail "lintian reports errors or warnings"

# The programs are hardened (stack protector, fortified calls, bind now,
# position independent) and carry neither symbols nor compiler notes.
for program in "$tmp"/root/usr/libexec/velmora/*; do
    name=$(basename "$program")
    readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "$name: not linked with bind now"
    readelf -d "$program" | grep -q 'FLAGS_1.*PIE' || fail "$name: not position independent"
    nm -D "$program" | grep -q ' __stack_chk_fail' || fail "$name: no stack protector"
    nm -D "$program" | grep -q '_chk@' || fail "$name: no fortified calls"
    readelf -S "$program" | grep -qE '\.comment|\.symtab' && fail "$name: keeps .comment or symbols"
done

check_tree "$tmp/root" /usr "$build"
run_installed "$tmp/root" /usr "$tmp/work"
check_desktop_entry_and_manuals "$tmp/root" /usr
exit $((failures > 0))
