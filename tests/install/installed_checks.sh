# Checks shared by the install and the package tests, sourced by both:
# the tree an install left, the installed programs run headless from it, the
# desktop entry and the manual pages. Each failure is reported and counted in
# $failures.

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The relative paths an install must put under its prefix, sorted.
expected_files() { # BUILD_DIR
    local with_render=no
    [ -x "$1/bin/velmora-render" ] && with_render=yes
    grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/installed_files.txt" |
        while read -r path tag; do
            [ "$tag" = "(render)" ] && [ $with_render = no ] && continue
            echo "$path"
        done | LC_ALL=C sort
}

# Every file and link under ROOT, relative to ROOT/PREFIX, sorted; paths
# outside the prefix keep their full path so they show up as unexpected.
installed_files() { # ROOT PREFIX
    (cd "$1" && find . \( -type f -o -type l \) | sed "s|^\.||; s|^$2/||") | LC_ALL=C sort
}

check_tree() { # ROOT PREFIX BUILD_DIR
    local diff_text
    diff_text=$(diff <(expected_files "$3") <(installed_files "$1" "$2")) ||
        fail "installed files differ from the table (< missing, > unexpected):"$'\n'"$diff_text"
    local link program
    for link in "$1$2"/bin/*; do
        [ -L "$link" ] || fail "$link is no link"
        program=$(basename "$link")
        [ "$program" = velmora-launcher ] && program=launcher
        [ "$(readlink -f "$link")" = "$(readlink -f "$1$2/libexec/velmora/$program")" ] ||
            fail "$link does not lead to libexec/velmora/$program"
    done
}

# The installed programs run from their links in a directory of their own,
# far from the build: velmora plots (labels need helvb.fon beside it), the
# launcher starts velmora from its own directory, velmora-calc evaluates.
run_installed() { # ROOT PREFIX WORK_DIR
    local bin="$1$2/bin" work="$3"
    mkdir -p "$work/velmora" "$work/launcher" "$work/child"
    printf 'type x^2+y^2<16\nkey Ctrl+P\nsnapshot plot\nkey Enter\nkey Ctrl+Q\n' > "$work/velmora.script"
    (cd "$work" && VELMORA_SCRIPT=velmora.script VELMORA_SNAPSHOTS=velmora "$bin/velmora") \
        2> "$work/velmora.err" || fail "installed velmora ended with $?: $(cat "$work/velmora.err")"
    [ -s "$work/velmora/plot.png" ] || fail "installed velmora drew no plot"

    printf 'snapshot settings\n' > "$work/child.script"
    printf 'key 4\nkey 0\n' > "$work/launcher.script"
    (cd "$work" && LAUNCHER_SCRIPT=launcher.script LAUNCHER_SNAPSHOTS=launcher \
        VELMORA_SCRIPT="$work/child.script" VELMORA_SNAPSHOTS="$work/child" "$bin/velmora-launcher") \
        2> "$work/launcher.err" || fail "installed launcher ended with $?: $(cat "$work/launcher.err")"
    head -c 7 "$work/child/settings.txt" 2>/dev/null | grep -qx Velmora ||
        fail "the installed launcher did not start the installed velmora: $(cat "$work/launcher.err")"

    local value
    value=$("$bin/velmora-calc" 'x^2+y^2' x=3 y=4) || fail "installed velmora-calc ended with $?"
    [ "$value" = 25 ] || fail "installed velmora-calc printed '$value', not 25"

    local program out
    for program in "$bin"/*; do
        out=$("$program" --version) && [ -n "$out" ] || fail "installed $(basename "$program") --version"
    done
}

check_desktop_entry_and_manuals() { # ROOT PREFIX
    local share="$1$2/share" report page
    report=$(desktop-file-validate "$share/applications/velmora.desktop" 2>&1) ||
        fail "desktop-file-validate failed"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    grep -qx 'Icon=velmora' "$share/applications/velmora.desktop" || fail "the desktop entry names no icon velmora"
    # A relation file opened from the file manager reaches velmora (%f),
    # whose entry claims the relation files' MIME type.
    grep -qx 'Exec=velmora %f' "$share/applications/velmora.desktop" || fail "the desktop entry passes no %f"
    grep -qx 'MimeType=application/x-velmora-relation;' "$share/applications/velmora.desktop" ||
        fail "the desktop entry claims no relation files"
    local metainfo
    metainfo=$(ls "$share"/metainfo/*.metainfo.xml 2>/dev/null)
    [ -n "$metainfo" ] || fail "no AppStream metainfo"
    for page in $metainfo; do
        report=$(appstreamcli validate --no-net --pedantic "$page" 2>&1) ||
            fail "appstreamcli validate $(basename "$page"): $report"
    done
    # The MIME type, as update-mime-database compiles it: *.rel in any case,
    # and the record's signature.
    local data mime
    data=$(mktemp -d) && mime=$data/mime && mkdir "$mime" && cp -r "$share/mime/packages" "$mime/"
    report=$(XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data" update-mime-database "$mime" 2>&1) &&
        [ -z "$report" ] || fail "update-mime-database: $report"
    grep -q '^50:application/x-velmora-relation:\*\.rel$' "$mime/globs2" ||
        fail "no case-insensitive glob *.rel: $(cat "$mime/globs2" 2>/dev/null)"
    grep -qa 'application/x-velmora-relation' "$mime/magic" || fail "no signature for relation files"
    rm -rf "$data"
    for page in "$share"/man/man1/*.1.gz; do
        report=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$report" ] || fail "man --warnings $(basename "$page"): $report"
        zcat "$page" | grep -q '^\.TH .*"velmora [0-9]' || fail "$(basename "$page") carries no version"
    done
}
