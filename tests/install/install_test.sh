#!/bin/bash
# make install into a temporary DESTDIR with a prefix of its own: the tree it
# leaves, the programs run headless from there, the desktop entry and the
# manual pages checked; then the uninstall, which must leave nothing behind.
#
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
. "$source/tests/install/installed_checks.sh"
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
root=$tmp/root prefix=/opt/plotting

# Installed twice: a second install over the first changes nothing.
for pass in 1 2; do
    DESTDIR=$root cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" ||
        { cat "$tmp/install.log"; echo "FAIL: cmake --install" >&2; exit 1; }
done
check_tree "$root" "$prefix" "$build"
run_installed "$root" "$prefix" "$tmp/work"
check_desktop_entry_and_manuals "$root" "$prefix"

cmake -DRECORD="$build/velmora_installed.txt" -P "$source/cmake/uninstall.cmake" \
    > "$tmp/uninstall.log" || fail "uninstall: $(cat "$tmp/uninstall.log")"
# The install created the whole root, so the uninstall takes all of it away.
[ ! -e "$root" ] || fail "left behind after the uninstall: $(find "$root")"
exit $((failures > 0))
