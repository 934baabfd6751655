#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests three times:
# in the release build against Qt 5, in the release build against Qt 6 and in
# the AddressSanitizer + UndefinedBehaviorSanitizer build against Qt 5 (presets
# release, qt6-all and asan, which fail to configure where a test's tool is
# missing, so that no test is left out unseen). The builds after the first
# are made while the suites before them run.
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

# The builds run one after another in the background, in the idle
# scheduling class, beside the suites: they get only the CPU time that the
# tests leave, so the tests keep their pace, and each suite starts as soon as
# its own build is done. Each build's messages are kept until it is awaited,
# and its status is left in a file of $build_status. Job control gives the
# builds a process group of their own, so that they can be stopped with every
# compiler they started.
build_status=$(mktemp -d)
builds_pid=
start_builds() {
    set -m
    (
        chrt --idle --pid 0 "$BASHPID" >/dev/null 2>&1 || true
        for preset; do
            started=$SECONDS status=0
            {
                build_preset "$preset" && echo "Built the $preset build in $((SECONDS - started)) s"
            } >"$log_dir/steps-$preset.log" 2>&1 || status=$?
            # Renamed into place, so that a status is never read half written.
            echo "$status" >"$build_status/$preset.new"
            mv "$build_status/$preset.new" "$build_status/$preset"
        done
    ) &
    builds_pid=$!
    set +m
}

# A build from scratch takes minutes, even once the suite beside it has ended
# and left it every core; one still running after half an hour has hung.
build_deadline=1800

finish_build() {
    local preset=$1 deadline=$((SECONDS + build_deadline))
    until [ -e "$build_status/$preset" ]; do
        if ! kill -0 "$builds_pid" 2>/dev/null && [ ! -e "$build_status/$preset" ]; then
            echo "The builds stopped before the $preset build was done" >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$deadline" ]; then
            stop_builds
            cat "$log_dir/steps-$preset.log"
            echo "The $preset build had not finished after $((build_deadline / 60)) minutes" >&2
            return 1
        fi
        sleep 0.1
    done
    cat "$log_dir/steps-$preset.log"
    return "$(cat "$build_status/$preset")"
}

# Stops the builds, with the whole of their process group.
stop_builds() {
    if [ -n "$builds_pid" ] && kill -TERM -- "-$builds_pid" 2>/dev/null; then
        finished_within "-$builds_pid" 10 || kill -KILL -- "-$builds_pid" 2>/dev/null
    fi
    return 0
}
trap 'stop_suite; stop_builds; rm -rf "$build_status"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A suite runs in a process group of its own, in the background, while the
# command waits for it: a signal reaches the command's traps at once, and
# they stop the suite with every test it started.
suite_pid=
stop_suite() {
    if [ -n "$suite_pid" ] && kill -TERM -- "-$suite_pid" 2>/dev/null; then
        finished_within "-$suite_pid" 10 || kill -KILL -- "-$suite_pid" 2>/dev/null
    fi
    return 0
}

test_suite() {
    local preset=$1 started=$SECONDS status=0
    local ctest=(ctest --preset "$preset" --output-on-failure)
    if [ -z "${DISPLAY:-}" ]; then
        ctest=("${virtual_display[@]}" "${ctest[@]}")
    fi
    echo "Testing the $preset build (log: $log_dir/test-$preset.log)"
    set -m
    { "${ctest[@]}" 2>&1 | tee "$log_dir/test-$preset.log"; } &
    suite_pid=$!
    set +m
    wait "$suite_pid" || status=$?
    suite_pid=
    echo "Tested the $preset build in $((SECONDS - started)) s"
    return "$status"
}

# The sanitizer suite keeps the processor busiest, so it runs last, when no
# build is left to fill the other suites' waits.
presets=(release qt6-all asan)
failed=()
mkdir -p "$log_dir"
echo "Building the ${presets[*]} builds one after another beside the suites (logs: $log_dir/build-<preset>.log)"
start_builds "${presets[@]}"
for preset in "${presets[@]}"; do
    if ! finish_build "$preset"; then
        failed+=("$preset")
        continue
    fi
    test_suite "$preset" || failed+=("$preset")
done
if [ "${#failed[@]}" -ne 0 ]; then
    echo "Failed suites: ${failed[*]}" >&2
    exit 1
fi
echo "All suites passed"
