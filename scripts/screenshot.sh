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

# The window, for a minute at most: xdotool fails while none matches yet.
window=
for attempt in $(seq 120); do
    window=$(xdotool search --onlyvisible --name '^Stencil Outlining\. OpenGL 3\.3, Qt5, Quorrel$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$window" ]; then
    echo "The viewer showed no window within a minute" >&2
    exit 1
fi

# The first frames, until the outlined house shows (thousands of pixels of
# the outline colour), for a minute at most.
orange_pixels() {
    import -window "$window" png:- |
        convert png:- -fuzz 3% -fill black +opaque 'rgb(255,166,0)' \
            -fill white -opaque 'rgb(255,166,0)' -format '%[fx:int(mean*w*h+0.5)]' info:
}
for attempt in $(seq 120); do
    orange=$(orange_pixels 2>/dev/null) || orange=0
    [[ $orange =~ ^[0-9]+$ ]] && [ "$orange" -ge 3000 ] && break
    sleep 0.5
done
if ! [[ $orange =~ ^[0-9]+$ ]] || [ "$orange" -lt 3000 ]; then
    echo "The window did not show the outlined house within a minute" >&2
    exit 1
fi
import -window "$window" "$output"
echo "Wrote $output"
