#!/usr/bin/env bash
# Installs what is missing, builds the viewer alone and opens its window on
# the user's display.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

packages=("${viewer_packages[@]}")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Whoever follows the advice below will need a virtual X server.
    packages+=("${virtual_display_packages[@]}")
elif [ -z "${DISPLAY:-}" ]; then
    # A Wayland session without XWayland: Qt needs its Wayland platform.
    packages+=(qtwayland5)
fi
ensure_packages "${packages[@]}"
build_preset viewer

viewer="$project_root/build/viewer/stencil-outlining"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is set; run the viewer on a virtual X server with: xvfb-run -a $viewer" >&2
    exit 1
fi
exec "$viewer"
