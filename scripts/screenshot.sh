#!/usr/bin/env bash
# Grabs a real frame of the running viewer into docs/screenshot.png (or the
# file given): the start view with the house selected. Starts its own X
# server when no display is set.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

output=$(realpath -m "${1:-$project_root/docs/screenshot.png}")
ensure_packages "${viewer_packages[@]}" xvfb xauth xdotool imagemagick
build_preset viewer

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" "$0" "$output"
fi

"$project_root/build/viewer/stencil-outlining" &
viewer=$!
trap 'kill $viewer 2>/dev/null' EXIT
window=$(xdotool search --sync --onlyvisible --name '^Stencil Outlining\. OpenGL 3\.3, Qt5, Quorrel$' | head -n 1)
# Give the first frames time to reach the screen.
sleep 2
import -window "$window" "$output"
echo "Wrote $output"
