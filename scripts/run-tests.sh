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
# kept until it is awaited. Job control gives each build a process group of
# its own, so that it can be stopped with every compiler it started.
declare -A build_pids=()
start_build() {
    local preset=$1
    set -m
    (
        chrt --idle --pid 0 "$BASHPID" >/dev/null 2>&1 || true
        started=$SECONDS
        build_preset "$preset" && echo "Built the $preset build in $((SECONDS - started)) s"
    ) >"$log_dir/steps-$preset.log" 2>&1 &
    build_pids[$preset]=$!
    set +m
}

# A build from scratch takes minutes, even once the suite beside it has ended
# and left it every core; one still running after half an hour has hung.
build_deadline=1800

finish_build() {
    local preset=$1 status=0
    if ! finished_within "${build_pids[$preset]}" "$build_deadline"; then
        stop_builds
        cat "$log_dir/steps-$preset.log"
        echo "The $preset build had not finished after $((build_deadline / 60)) minutes" >&2
        return 1
    fi
    wait "${build_pids[$preset]}" || status=$?
    cat "$log_dir/steps-$preset.log"
    return "$status"
}

# Stops every build still running, each with the whole of its process group.
stop_builds() {
    local pid
    for pid in "${build_pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || continue
        finished_within "-$pid" 10 || kill -KILL -- "-$pid" 2>/dev/null
    done
    return 0
}
trap stop_builds EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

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
