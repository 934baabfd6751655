#!/usr/bin/env bash
# CPack makes the Debian package of this build: named and versioned after the
# project, holding the installed tree under /usr plus Debian's copyright file
# and changelog, with a stripped executable, a Depends line that names the
# package of every shared library the executable needs and the Mesa drivers it
# loads at run time, and, where lintian is given, no error from lintian.
# Usage: tst_package.sh <cpack> <build dir> <app id> [<lintian>]
set -uo pipefail

cpack=$1 build=$2 app_id=$3 lintian=${4:-}
package=stencil-outlining

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack failed" >&2
    exit 1
fi
debs=("$work"/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made ${#debs[@]} packages: ${debs[*]##*/}" >&2
    exit 1
fi
deb=${debs[0]}
field() { dpkg-deb --field "$deb" "$1"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(field Package)" = "$package" ] || fail "the package is called \"$(field Package)\""
[ "$(field Version)" = "$version" ] || fail "the package's version is \"$(field Version)\", not $version"
[ "${deb##*/}" = "${package}_${version}_$(field Architecture).deb" ] ||
    fail "the file is called ${deb##*/}"
for name in Maintainer Description Section; do
    [ -n "$(field "$name")" ] || fail "the package has no $name field"
done

# Every file of the package: the plain install's, under /usr, and the two
# documentation files Debian asks for.
dpkg-deb --extract "$deb" "$work/root"
contents=$(cd "$work/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=(
    "usr/bin/$package"
    "usr/share/man/man1/$package.1.gz"
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    "usr/share/doc/$package/copyright"
    "usr/share/doc/$package/changelog.gz"
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$contents" != "$wanted" ]; then
    fail "the package's files differ from the expected ones (< packed, > expected):"
    diff <(echo "$contents") <(echo "$wanted") >&2
fi

executable=$work/root/usr/bin/$package
if [ -f "$executable" ]; then
    readelf --sections --wide "$executable" | grep -q '\.symtab' &&
        fail "the executable is not stripped"
    # Each library the executable links must come from a package that Depends
    # names (or one of its alternatives), whatever dpkg-shlibdeps found.
    depends=$(field Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//')
    resolved=$(ldd "$executable")
    for library in $(readelf --dynamic "$executable" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v name="$library" '$1 == name && $2 == "=>" { print $3 }' <<<"$resolved")
        owner=
        # dpkg knows a library by the path its package ships, with or
        # without /usr on a merged /usr.
        for candidate in "$path" "$(realpath "$path" 2>/dev/null)" "${path#/usr}" "/usr$path"; do
            [ -n "$candidate" ] || continue
            owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | sed 's/[:,].*//') && [ -n "$owner" ] && break
        done
        if [ -z "$owner" ]; then
            fail "no installed package holds $library"
        elif ! grep -qx "$owner" <<<"$depends"; then
            fail "Depends does not name $owner, which holds $library"
        fi
    done
    grep -qx libgl1-mesa-dri <<<"$depends" ||
        fail "Depends does not name libgl1-mesa-dri, the drivers that libGL loads"
fi

if [ -n "$lintian" ]; then
    "$lintian" --fail-on error "$deb" || fail "lintian reports errors"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "${deb##*/} holds the installed tree and Debian's documents, stripped, with its dependencies"
