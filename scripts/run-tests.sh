#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests three times:
# in the release build and in the AddressSanitizer + UndefinedBehaviorSanitizer
# build against Qt 5, and in the release build against Qt 6.
# The exit status is the tests' result. Tests that draw need an X server:
# without a display they run under xvfb-run.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${viewer_packages[@]}" "${test_packages[@]}" "${qt6_packages[@]}"

run_suite() {
    local preset=$1
    build_preset "$preset" || return $?
    local ctest=(ctest --preset "$preset" --output-on-failure)
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1920x1200x24" "${ctest[@]}"
    else
        "${ctest[@]}"
    fi
}

status=0
run_suite release || status=$?
run_suite asan || status=$?
run_suite qt6 || status=$?
exit $status
