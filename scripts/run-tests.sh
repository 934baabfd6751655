#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests three times:
# in the release build and in the AddressSanitizer + UndefinedBehaviorSanitizer
# build against Qt 5, and in the release build against Qt 6.
# The exit status is the tests' result: non-zero when any configure, build or
# test step of any suite failed. Tests that draw need an X server: without a
# display they run under xvfb-run.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

started=$SECONDS
ensure_packages "${viewer_packages[@]}" "${test_packages[@]}" "${qt6_packages[@]}"
echo "Packages ready in $((SECONDS - started)) s"

# -noreset: Xvfb otherwise resets whenever its last client disconnects, and a
# viewer that a test starts just then fails to connect.
virtual_display=(xvfb-run -a -s "-noreset -screen 0 1920x1200x24")

# Builds and tests one preset, saying how long each took.
run_suite() {
    local preset=$1 started=$SECONDS status=0
    build_preset "$preset" || return 1
    echo "Built the $preset build in $((SECONDS - started)) s"
    local ctest=(ctest --preset "$preset" --output-on-failure)
    if [ -z "${DISPLAY:-}" ]; then
        ctest=("${virtual_display[@]}" "${ctest[@]}")
    fi
    echo "Testing the $preset build (log: $log_dir/test-$preset.log)"
    started=$SECONDS
    "${ctest[@]}" 2>&1 | tee "$log_dir/test-$preset.log" || status=$?
    echo "Tested the $preset build in $((SECONDS - started)) s"
    return "$status"
}

failed=()
for preset in release asan qt6; do
    run_suite "$preset" || failed+=("$preset")
done
if [ "${#failed[@]}" -ne 0 ]; then
    echo "Failed suites: ${failed[*]}" >&2
    exit 1
fi
echo "All suites passed"
