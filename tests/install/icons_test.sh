#!/bin/bash
# The committed icons are what make icons draws today: velmora's plot of
# tools/icon.script, turned into icons by make_icon. A change to either, or to
# how velmora plots, shows here; run make icons again then.
#
#   icons_test.sh BIN_DIR SOURCE_DIR SIZE...
set -u
bin=$1 source=$2
shift 2
tmp=$(mktemp -d) && trap 'rm -rf "$tmp"' EXIT
VELMORA_SCRIPT="$source/tools/icon.script" VELMORA_SNAPSHOTS="$tmp" "$bin/velmora" ||
    { echo "FAIL: velmora ended with $? on tools/icon.script" >&2; exit 1; }
"$bin/make_icon" "$tmp/plot.png" "$tmp" "$@" || { echo "FAIL: make_icon" >&2; exit 1; }
status=0
for size in "$@"; do
    cmp -s "$tmp/velmora-$size.png" "$source/data/icons/velmora-$size.png" ||
        { echo "FAIL: data/icons/velmora-$size.png is not what make icons draws now" >&2; status=1; }
done
exit $status
