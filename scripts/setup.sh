# Shared set-up for the run and test commands: installs what Debian lacks and
# builds the project. Sourced, not run.

set -euo pipefail

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the viewer needs.
viewer_packages=(
    cmake make g++ pkg-config
    qtbase5-dev qtbase5-dev-tools
    libgl-dev libgl1-mesa-dri libglx-mesa0
)

# What building and testing against Qt 6 needs on top (preset qt6).
qt6_packages=(
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
)

# What the tests, benchmarks and fuzzers need on top.
test_packages=(
    xvfb xauth
    libbenchmark-dev libassimp-dev opencollada-tools
    clang libclang-rt-14-dev
    xdotool x11-utils imagemagick valgrind libx11-dev
)

missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
            printf '%s\n' "$package"
        fi
    done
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
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install --no-install-recommends -y -qq ${missing[*]}
}

# Configures (once) and builds one CMake preset.
build_preset() {
    local preset=$1
    cd "$project_root"
    if [ ! -f "build/$preset/CMakeCache.txt" ]; then
        cmake --preset "$preset"
    fi
    cmake --build --preset "$preset" --parallel "$(nproc)"
}
