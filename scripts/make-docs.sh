#!/usr/bin/env bash
# Redraws the pictures of docs/how-it-works.md with the viewer's own renderer
# (tools/docpictures). It always draws on a virtual X server, so that the
# pictures come from the same software renderer whatever the machine's GPU;
# the output is deterministic there: on an unchanged tree it leaves git
# status clean.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# The camera diagram's labels are set in DejaVu Sans; the glyph drawn from
# both sources of fields is Open Sans, the baked Latin atlas's face.
ensure_packages "${viewer_packages[@]}" "${virtual_display_packages[@]}" fonts-dejavu-core \
    fonts-open-sans
build_preset docs

pictures="$project_root/docs/how-it-works"
# A scale factor from the environment would change every picture's size.
env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
    xvfb-run -a -s "-noreset -screen 0 1024x768x24" \
    "$project_root/build/viewer/tools/docpictures/docpictures" "$pictures"
echo "Drew the pictures of docs/how-it-works.md into $pictures"
