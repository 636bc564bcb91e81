#!/bin/bash
# The Debian package as make package builds it, and the package test too: a
# release build with Debian's hardening flags (dpkg-buildflags), the
# timestamps of the last commit (SOURCE_DATE_EPOCH), then CPack.
#
#   cmake/package.sh SOURCE_DIR BUILD_DIR JOBS [CMAKE_OPTION ...]
# The package lands in BUILD_DIR; its path is the last line printed.
set -eu
source=$1 build=$2 jobs=$3
shift 3

# The same bytes from the same sources: every timestamp in the package is
# the last commit's (or a fixed one outside a git checkout).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1798200000)
fi
export SOURCE_DATE_EPOCH

# dpkg-buildflags maps the current directory's paths to "." in what the
# compiler writes: run from the sources. The build directory's paths (in the
# debugging data the linker's build id is taken over) are mapped too, so the
# same sources give the same programs wherever they are built.
mkdir -p "$build"
build=$(cd "$build" && pwd)
cd "$source"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags="$(dpkg-buildflags --get CFLAGS) -ffile-prefix-map=$build=build"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$build=build"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
    "-DCMAKE_C_FLAGS=$cppflags $cflags" "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "$@" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
(cd "$build" && cpack >/dev/null)
ls "$build"/*.deb
