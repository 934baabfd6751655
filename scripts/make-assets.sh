#!/usr/bin/env bash
# Regenerates every model, texture, font descriptor, atlas and icon under
# assets/Assets from the generators in tools/. The output is deterministic:
# running it on an unchanged tree leaves git status clean.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

tool_packages=(libfreetype-dev libpng-dev fonts-open-sans fonts-dejavu-core fonts-arphic-uming)
ensure_packages "${viewer_packages[@]}" "${tool_packages[@]}"
build_preset tools

assets="$project_root/assets/Assets"
"$project_root/build/tools/tools/modelgen/modelgen" "$assets/Models"
"$project_root/build/tools/tools/fontgen/fontgen" "$assets/Fonts"
"$project_root/build/tools/tools/icongen/icongen" "$assets/Icons"
