#!/usr/bin/env bash
# The catalogues are up to date and complete: lupdate run over the sources
# into copies of them finds no text they lack and none they keep that the
# sources dropped, and every message there is translated, numerus forms too.
# Each fault names its text.
# Usage: tst_translationsdone.sh <lupdate> <project root>
set -uo pipefail

lupdate=$1
project=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# One line per message of a catalogue: context, source and disambiguation,
# then "done" or "untranslated", split by tabs. A message is untranslated
# while lupdate marks it so or any of its forms is empty.
messages() {
    awk '
    function between(text, opening, closing,    i, j) {
        i = index(text, opening)
        if (i == 0)
            return ""
        text = substr(text, i + length(opening))
        j = index(text, closing)
        return j == 0 ? "" : substr(text, 1, j - 1)
    }
    function state(body,    translation) {
        if (index(body, "</translation>") == 0)
            return "untranslated"
        translation = substr(body, index(body, "<translation"))
        translation = substr(translation, 1, index(translation, "</translation>") - 1)
        if (translation ~ /^<translation[^>]*type="(unfinished|vanished|obsolete)"/)
            return "untranslated"
        sub(/^<translation[^>]*>/, "", translation)
        if (translation ~ /<numerusform>[ \t\n]*<\/numerusform>/ || translation ~ /<numerusform\/>/)
            return "untranslated"
        gsub(/<\/?numerusform>|[ \t\n]/, "", translation)
        return translation == "" ? "untranslated" : "done"
    }
    /<message[ >]/ { inMessage = 1; body = "" }
    inMessage { body = body $0 "\n" }
    !inMessage && /<name>/ { context = between($0, "<name>", "</name>") }
    /<\/message>/ {
        inMessage = 0
        source = between(body, "<source>", "</source>")
        gsub(/\n/, "\\n", source)
        print context "\t" source "\t" between(body, "<comment>", "</comment>") "\t" state(body)
    }
    ' "$1" | sort
}

keys() {
    cut -f1-3 "$1" | sort -u
}

named() {
    awk -F'\t' '{ print "  " $1 ": \"" $2 "\"" ($3 == "" ? "" : " (" $3 ")") }'
}

for language in ru zh_CN; do
    catalogue=$project/translations/stencil-outlining_$language.ts
    if [ ! -f "$catalogue" ]; then
        fail "$catalogue is missing"
        continue
    fi
    copy=$work/$(basename "$catalogue")
    cp "$catalogue" "$copy"
    if ! "$lupdate" -silent "$project/src" -ts "$copy" -no-obsolete -locations none \
        >"$work/lupdate.log" 2>&1; then
        fail "lupdate could not read the sources into $language:"
        cat "$work/lupdate.log"
        continue
    fi
    if ! messages "$catalogue" >"$work/kept" || ! messages "$copy" >"$work/found"; then
        fail "the $language catalogues could not be read"
        continue
    fi
    if [ ! -s "$work/found" ]; then
        fail "lupdate found no texts for $language"
        continue
    fi
    keys "$work/kept" >"$work/kept.keys"
    keys "$work/found" >"$work/found.keys"
    added=$(comm -13 "$work/kept.keys" "$work/found.keys")
    if [ -n "$added" ]; then
        fail "the $language catalogue lacks texts of the sources:"
        named <<<"$added"
    fi
    gone=$(comm -23 "$work/kept.keys" "$work/found.keys")
    if [ -n "$gone" ]; then
        fail "the $language catalogue keeps texts the sources no longer have:"
        named <<<"$gone"
    fi
    untranslated=$(awk -F'\t' '$4 != "done"' "$work/found")
    if [ -n "$untranslated" ]; then
        fail "texts not translated into $language:"
        named <<<"$untranslated"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "PASS: both catalogues hold every text of the sources, translated"
