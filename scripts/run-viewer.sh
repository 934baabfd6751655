#!/usr/bin/env bash
# Installs what is missing, builds the viewer and opens its window.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${viewer_packages[@]}"
build_preset release

viewer="$project_root/build/release/stencil-outlining"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display is set: run the viewer under a virtual X server with: xvfb-run -a $viewer" >&2
    exit 1
fi
exec "$viewer"
