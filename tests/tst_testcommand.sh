#!/usr/bin/env bash
# The test command's status is the truth about every step: a copy of the
# scripts runs against stand-ins for cmake and ctest, where one step of one
# suite fails, over build trees that an earlier run left behind. A failed step
# must make the command fail and print that step's log, and nothing may build
# or test a tree whose configure failed.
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
cat >"$work/bin/cmake" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = --build ]; then step=build preset=$3; else step=configure preset=$2; fi
echo "$step $preset" >>"$CALLS"
if [ "$FAIL" = "$step:$preset" ]; then
    echo "the $step of $preset broke here"
    exit 1
fi
echo "the $step of $preset went well"
EOF
cat >"$work/bin/ctest" <<'EOF'
#!/usr/bin/env bash
echo "test $2" >>"$CALLS"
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
    output=$(env PATH="$work/bin:$PATH" CALLS="$work/calls" FAIL="$1" DISPLAY=:99 \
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

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "The test command's status and logs hold for every failing step"
