#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests three times:
# in the release build and in the AddressSanitizer + UndefinedBehaviorSanitizer
# build against Qt 5, and in the release build against Qt 6.
# The exit status is the tests' result: non-zero when any configure, build or
# test step of any suite failed. Tests that draw need an X server: without a
# display they run under xvfb-run.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${viewer_packages[@]}" "${test_packages[@]}" "${qt6_packages[@]}"

# -noreset: Xvfb otherwise resets whenever its last client disconnects, and a
# viewer that a test starts just then fails to connect.
virtual_display=(xvfb-run -a -s "-noreset -screen 0 1920x1200x24")

presets=(release asan qt6)
declare -A build_pid

# Each suite after the first is built while the one before it is tested, at
# the lowest priority: the tests keep the cores whenever they want them, and
# the build takes the time they leave idle, waiting for servers, windows and
# pictures. Its progress lines are shown when the suite's turn comes.
start_build() {
    local preset=$1
    mkdir -p "$log_dir"
    (
        renice -n 19 "$BASHPID" >/dev/null
        build_preset "$preset"
    ) >"$log_dir/steps-$preset.log" 2>&1 &
    build_pid[$preset]=$!
}

finish_build() {
    local preset=$1 status=0
    wait "${build_pid[$preset]}" || status=$?
    cat "$log_dir/steps-$preset.log"
    return "$status"
}

run_suite() {
    local preset=$1 next=$2
    local built=0
    finish_build "$preset" || built=$?
    if [ -n "$next" ]; then
        start_build "$next"
    fi
    [ "$built" -eq 0 ] || return 1
    local ctest=(ctest --preset "$preset" --output-on-failure)
    if [ -z "${DISPLAY:-}" ]; then
        ctest=("${virtual_display[@]}" "${ctest[@]}")
    fi
    echo "Testing the $preset build (log: $log_dir/test-$preset.log)"
    "${ctest[@]}" 2>&1 | tee "$log_dir/test-$preset.log"
}

failed=()
start_build "${presets[0]}"
for index in "${!presets[@]}"; do
    run_suite "${presets[$index]}" "${presets[$((index + 1))]:-}" ||
        failed+=("${presets[$index]}")
done
if [ "${#failed[@]}" -ne 0 ]; then
    echo "Failed suites: ${failed[*]}" >&2
    exit 1
fi
echo "All suites passed"
