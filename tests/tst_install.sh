#!/usr/bin/env bash
# `cmake --install` into an empty prefix puts exactly the viewer's files there:
# the executable, its manual page, the desktop entry and AppStream metadata
# named by the application id, and the icon at every size of the hicolor
# theme. The entry and the metadata name what was installed, and where the
# desktop and AppStream validators are given, both accept the files.
# Usage: tst_install.sh <cmake> <build dir> <app id> [<desktop-file-validate> <appstreamcli>]
set -uo pipefail

cmake=$1 build=$2 app_id=$3
desktop_file_validate=${4:-} appstreamcli=${5:-}
executable=stencil-outlining
icon_sizes=(16 32 48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install failed" >&2
    exit 1
fi

desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
expected=(
    "bin/$executable"
    "share/man/man1/$executable.1.gz"
    "$desktop"
    "$metainfo"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

# The whole tree, files and links alike: nothing missing and nothing more.
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$installed" != "$wanted" ]; then
    fail "the installed files differ from the expected ones (< installed, > expected):"
    diff <(echo "$installed") <(echo "$wanted") >&2
fi

[ -x "$prefix/bin/$executable" ] || fail "bin/$executable is not executable"
gzip -t "$prefix/share/man/man1/$executable.1.gz" 2>/dev/null ||
    fail "the manual page is not gzip-compressed"

# Width and height of a PNG: the IHDR chunk's first two big-endian words.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || return 1
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for folder in "$prefix"/share/icons/hicolor/*x*; do
    name=${folder##*/}
    for icon in "$folder"/apps/*; do
        [ -e "$icon" ] || continue
        size=$(png_size "$icon") || {
            fail "${icon#"$prefix"/} is not a PNG file"
            continue
        }
        [ "$size" = "$name" ] || fail "${icon#"$prefix"/} is $size, in the folder $name"
    done
done
svg=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
if [ -f "$svg" ]; then
    grep -q '<svg[^>]* viewBox="' "$svg" || fail "the scalable icon is not an SVG document with a viewBox"
fi

# One key's value from the [Desktop Entry] group.
entry_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$prefix/$desktop" | head -n 1
}
if [ -f "$prefix/$desktop" ]; then
    exec_line=$(entry_value Exec)
    command=${exec_line%% *}
    [ -n "$command" ] && [ -x "$prefix/bin/$command" ] ||
        fail "Exec=$exec_line does not start an installed executable"
    icon_name=$(entry_value Icon)
    for size in "${icon_sizes[@]}"; do
        [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon_name.png" ] ||
            fail "Icon=$icon_name has no installed ${size}x${size} icon"
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] ||
        fail "Icon=$icon_name has no installed scalable icon"
fi

# The AppStream component is the application id, and it launches the
# installed desktop entry and provides the installed executable.
element() {
    tr -d '\n' <"$prefix/$metainfo" | grep -o "<$1[^>]*>[^<]*</$1>" | sed 's/<[^>]*>//g' | head -n 1
}
if [ -f "$prefix/$metainfo" ]; then
    [ "$(element id)" = "$app_id" ] || fail "the metainfo's id is \"$(element id)\", not $app_id"
    launchable=$(element launchable)
    [ -n "$launchable" ] && [ -f "$prefix/share/applications/$launchable" ] ||
        fail "the metainfo launches \"$launchable\", which is not installed"
    binary=$(element binary)
    [ -n "$binary" ] && [ -x "$prefix/bin/$binary" ] ||
        fail "the metainfo provides \"$binary\", which is not installed"
fi

if [ -n "$desktop_file_validate" ]; then
    "$desktop_file_validate" "$prefix/$desktop" || fail "desktop-file-validate reports errors"
fi
if [ -n "$appstreamcli" ]; then
    "$appstreamcli" validate --no-net "$prefix/$metainfo" ||
        fail "appstreamcli validate reports errors"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "The installed tree holds exactly the viewer's ${#expected[@]} files, and they name each other"
