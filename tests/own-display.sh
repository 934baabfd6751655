#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), so that the windows of
# tests running beside it can neither take its keyboard focus nor slow its
# server, and stops the server afterwards. The server picks a free display
# itself (-displayfd).
# Usage: own-display.sh <command> [<argument>...]
set -u

work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1200x24 \
    3>"$work/display" 2>"$work/xvfb.log" &
server=$!
if ! read -r -t 30 number <"$work/display"; then
    echo "own-display.sh: Xvfb gave no display number within 30 s: $(tail -n 5 "$work/xvfb.log")" >&2
    exit 1
fi
DISPLAY=":$number" "$@"
