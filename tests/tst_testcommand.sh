#!/usr/bin/env bash
# The test command's status is the truth about every step: a copy of the
# scripts runs against stand-ins for cmake and ctest, where one step of one
# suite fails, over build trees that an earlier run left behind. A failed step
# must make the command fail and print that step's log, and nothing may build
# or test a tree whose configure failed. Interrupted while it builds, the
# command must stop the build with every process the build started.
# Usage: tst_testcommand.sh <project root>
set -uo pipefail

project=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/project/build/release" "$work/project/build/asan" "$work/project/build/qt6" \
    "$work/bin"
cp -r "$project/scripts" "$work/project/scripts"

# cmake and ctest note each call and fail where $FAIL ("step:preset") says.
# Where $HANG says, cmake starts a compiler (or ctest a test) that never
# ends, notes its own and that child's process ids in $HANG_PIDS and waits
# for it.
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = --build ]; then step=build preset=$3; else step=configure preset=$2; fi
echo "$step $preset" >>"$CALLS"
if [ "$HANG" = "$step:$preset" ]; then
    sleep 3600 &
    echo "$$ $!" >"$HANG_PIDS"
    wait
fi
if [ "$FAIL" = "$step:$preset" ]; then
    echo "the $step of $preset broke here"
    exit 1
fi
echo "the $step of $preset went well"
EOF
cat >"$work/bin/ctest" <<'EOF'
#!/usr/bin/env bash
echo "test $2" >>"$CALLS"
if [ "$HANG" = "test:$2" ]; then
    sleep 3600 &
    echo "$$ $!" >"$HANG_PIDS"
    wait
fi
if [ "$FAIL" = "test:$2" ]; then
    echo "the test of $2 broke here"
    exit 8
fi
echo "the test of $2 went well"
EOF
# Every package counts as installed, so that nothing is installed here.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo 'install ok installed'
EOF
chmod +x "$work/bin/"*

check() {
    local what=$1
    shift
    if ! "$@"; then
        echo "FAIL: $what" >&2
        failures=$((failures + 1))
    fi
}

# Runs the command with one failing step ("" for none); leaves its status,
# its output and the calls it made.
run_command() {
    : >"$work/calls"
    status=0
    output=$(env PATH="$work/bin:$PATH" CALLS="$work/calls" FAIL="$1" HANG= DISPLAY=:99 \
        "$work/project/scripts/run-tests.sh" 2>&1) || status=$?
    calls=$(cat "$work/calls")
}

called() { grep -qx "$1" <<<"$calls"; }
said() { grep -qF "$1" <<<"$output"; }

run_command ""
check "all steps pass: status 0" [ "$status" -eq 0 ]
for preset in release asan qt6-all; do
    check "all steps pass: $preset configured, built and tested" \
        bash -c "grep -qx 'configure $preset' '$work/calls' && grep -qx 'build $preset' '$work/calls' && grep -qx 'test $preset' '$work/calls'"
done

for failing in configure:release configure:asan configure:qt6-all build:release build:asan \
    build:qt6-all test:release test:asan test:qt6-all; do
    step=${failing%%:*} preset=${failing#*:}
    run_command "$failing"
    check "$failing: non-zero status" [ "$status" -ne 0 ]
    check "$failing: the step's log is printed" said "the $step of $preset broke here"
    case $step in
    configure)
        check "$failing: the stale tree is not built" eval '! called "build $preset"'
        check "$failing: the stale tree is not tested" eval '! called "test $preset"'
        ;;
    build)
        check "$failing: the failed build is not tested" eval '! called "test $preset"'
        ;;
    esac
    check "$failing: the other suites still run" \
        bash -c "[ \$(grep -c '^test ' '$work/calls') -ge 2 ]"
    check "$failing: the logs keep the step's output" \
        grep -rqF "the $step of $preset broke here" "$work/project/build/logs"
done

# waits_for <seconds> <command>...: true once the command is, false if it is
# not within that time.
waits_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
has_ended() { ! kill -0 "$1" 2>/dev/null; }

# Ctrl-C (INT) or a TERM while the second suite's build hangs beside the
# first suite, or while a suite hangs: the command ends with the signal's
# status at once and stops the hanging cmake or ctest and the process it
# started. Job control lets the command receive INT, which a shell's
# background jobs otherwise ignore.
for hang in build:qt6-all test:release; do
    for signal in INT TERM; do
        : >"$work/calls"
        rm -f "$work/hang-pids"
        set -m
        env PATH="$work/bin:$PATH" CALLS="$work/calls" FAIL= HANG="$hang" \
            HANG_PIDS="$work/hang-pids" DISPLAY=:99 \
            "$work/project/scripts/run-tests.sh" >"$work/signal-output" 2>&1 &
        command_pid=$!
        set +m
        what="$signal in the hanging $hang"
        if ! waits_for 60 test -s "$work/hang-pids"; then
            check "$what: the hang started" false
            kill -KILL -- "-$command_pid" 2>/dev/null
            continue
        fi
        read -r hung_pid child_pid <"$work/hang-pids"
        kill "-$signal" "$command_pid"
        if ! waits_for 30 has_ended "$command_pid"; then
            check "$what: the command ends" false
            kill -KILL -- "-$command_pid" 2>/dev/null
        fi
        status=0
        wait "$command_pid" || status=$?
        expected=$((128 + $(kill -l "$signal")))
        check "$what: status $expected, not $status" [ "$status" -eq "$expected" ]
        check "$what: the hanging step is stopped" waits_for 30 has_ended "$hung_pid"
        check "$what: the process it started is stopped" waits_for 30 has_ended "$child_pid"
        if [ "$hang" = build:qt6-all ]; then
            check "$what: the hanging build is not tested" \
                eval '! grep -qx "test qt6-all" "$work/calls"'
        fi
        kill -KILL "$hung_pid" "$child_pid" 2>/dev/null
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "The test command's status and logs hold for every failing step"
