#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests three times:
# in the release build against Qt 5, in the release build against Qt 6 and in
# the AddressSanitizer + UndefinedBehaviorSanitizer build against Qt 5 (presets
# release, qt6-all and asan, which fail to configure where a test's tool is
# missing, so that no test is left out unseen). Each build after the first is
# made while the suite before it runs.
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

# Each build runs in the background, in the idle scheduling class, while the
# suite before it runs: it gets only the CPU time that the tests leave, so
# they keep their pace, and the next suite starts sooner. Its messages are
# kept until it is awaited.
declare -A build_pids=()
start_build() {
    local preset=$1
    (
        chrt --idle --pid 0 "$BASHPID" >/dev/null 2>&1 || true
        started=$SECONDS
        build_preset "$preset" && echo "Built the $preset build in $((SECONDS - started)) s"
    ) >"$log_dir/steps-$preset.log" 2>&1 &
    build_pids[$preset]=$!
}

finish_build() {
    local preset=$1 status=0
    wait "${build_pids[$preset]}" || status=$?
    cat "$log_dir/steps-$preset.log"
    return "$status"
}

test_suite() {
    local preset=$1 started=$SECONDS status=0
    local ctest=(ctest --preset "$preset" --output-on-failure)
    if [ -z "${DISPLAY:-}" ]; then
        ctest=("${virtual_display[@]}" "${ctest[@]}")
    fi
    echo "Testing the $preset build (log: $log_dir/test-$preset.log)"
    "${ctest[@]}" 2>&1 | tee "$log_dir/test-$preset.log" || status=$?
    echo "Tested the $preset build in $((SECONDS - started)) s"
    return "$status"
}

# The sanitizer suite keeps the processor busiest, so it runs last, when no
# build is left to fill the other suites' waits.
presets=(release qt6-all asan)
failed=()
mkdir -p "$log_dir"
start_build "${presets[0]}"
for index in "${!presets[@]}"; do
    preset=${presets[index]}
    next=${presets[index + 1]:-}
    if ! finish_build "$preset"; then
        failed+=("$preset")
        [ -n "$next" ] && start_build "$next"
        continue
    fi
    if [ -n "$next" ]; then
        echo "Building the $next build beside the $preset suite (log: $log_dir/build-$next.log)"
        start_build "$next"
    fi
    test_suite "$preset" || failed+=("$preset")
done
if [ "${#failed[@]}" -ne 0 ]; then
    echo "Failed suites: ${failed[*]}" >&2
    exit 1
fi
echo "All suites passed"
