# Shared set-up for the run and test commands: installs what Debian lacks and
# builds the project. Sourced, not run.

set -euo pipefail

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the viewer needs. assimp reads the user's
# models; its CMake package links zlib by path, so zlib's development
# package must be there too. Qt's tools compile the interface's translations,
# and Qt's own translations speak for its parser and file dialog. The labels'
# text of any script is found, shaped and turned into distance fields by the
# standard text stack.
viewer_packages=(
    cmake make g++ pkg-config
    qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libgl-dev libgl1-mesa-dri libglx-mesa0
    libassimp-dev zlib1g-dev libseccomp-dev
    libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
)

# A virtual X server, for running without a display.
virtual_display_packages=(xvfb xauth)

# What building and testing against Qt 6 needs on top (presets qt6 and qt6-all).
qt6_packages=(
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins qt6-wayland
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
)

# The fonts that the text tests and measurements draw with, small ones
# covering every script the labels are checked in: Latin, Greek, Cyrillic,
# Hebrew and Arabic; Devanagari; Thai; Chinese and Japanese; and the baked
# Latin atlas's own face.
test_font_packages=(
    fonts-dejavu-core fonts-lohit-deva fonts-tlwg-loma-ttf fonts-droid-fallback fonts-open-sans
)

# What the tests and benchmarks need on top (the fuzzers' clang is installed
# by scripts/fuzz.sh); assimp comes with the viewer's packages.
test_packages=(
    "${virtual_display_packages[@]}"
    libbenchmark-dev opencollada-tools
    xdotool x11-utils valgrind libx11-dev libxtst-dev
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    weston qtwayland5
    desktop-file-utils appstream dpkg-dev file lintian
    "${test_font_packages[@]}"
)

# What scripts/compare-f3d.sh measures the viewer against.
comparison_packages=(f3d)

# What making the Debian package needs on top (preset package): CPack finds
# the executable with file and its libraries' packages with dpkg-shlibdeps.
package_packages=(dpkg-dev file)

log_dir="$project_root/build/logs"

missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            printf '%s\n' "$package"
        fi
    done
}

# finished_within <pid> <seconds>: waits for a background job, for at most
# that long; false if it is still running then. A negative pid waits for a
# whole process group.
finished_within() {
    local pid=$1 deadline=$((SECONDS + $2))
    while kill -0 -- "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Runs one step with its output in a log file: one line on the terminal, and
# the whole log when the step fails.
quietly() {
    local title=$1 log=$2
    shift 2
    echo "$title"
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "Failed: $title (log: $log)" >&2
        return 1
    fi
}

# Installs exactly the packages of "$@" that are missing, with one apt-get update.
# A user who is not root gets the command to run and a non-zero status.
ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    local install_line="apt-get install --no-install-recommends -y ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. As root, run:" >&2
        echo "  apt-get update && $install_line" >&2
        exit 1
    fi
    mkdir -p "$log_dir"
    export DEBIAN_FRONTEND=noninteractive
    # An install that was interrupted leaves dpkg half done; finish it first.
    quietly "Finishing any interrupted package installation" "$log_dir/dpkg-configure.log" \
        dpkg --configure -a
    quietly "Updating the package lists" "$log_dir/apt-update.log" apt-get update
    # shellcheck disable=SC2086
    quietly "Installing ${#missing[@]} packages: ${missing[*]}" "$log_dir/apt-install.log" \
        $install_line
}

# Configures and builds one CMake preset. Configuring every time costs a few
# seconds and means that a build directory left behind by a failed step never
# stands in the way. Each step's status is checked here, because callers may
# run this as a condition, where bash ignores errexit: a failed configure must
# never go on to build and test the tree an earlier run left.
build_preset() {
    local preset=$1
    cd "$project_root"
    mkdir -p "$log_dir"
    quietly "Configuring the $preset build" "$log_dir/configure-$preset.log" \
        cmake --preset "$preset" || return 1
    quietly "Building the $preset build" "$log_dir/build-$preset.log" \
        cmake --build --preset "$preset" --parallel "$(nproc)" || return 1
}
