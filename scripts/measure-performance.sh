#!/usr/bin/env bash
# Builds the release preset and measures the viewer against the baseline
# window (same surface format and size, a frame that only clears) in one run:
# start-up to the first frame on screen, peak resident memory, and the CPU
# cost of a frame without and with a pick pass at 512 x 512 and 1920 x 1080.
# Prints a table of medians and ratios; the full logs stay in
# build/release/performance/. Without a display it runs under xvfb-run.
#
# MEASURE_RUNS     launches of each program (default 10)
# MEASURE_MIN_TIME seconds per frame benchmark repetition (default 0.3)
# MEASURE_BEFORE   another build of the viewer (for example one copied aside
#                  before a change), launched in the same run as a third program
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${viewer_packages[@]}" "${test_packages[@]}"
if [ -z "${DISPLAY:-}" ]; then
    MEASURE_XVFB=1 exec xvfb-run -a -s "-noreset -screen 0 1920x1200x24" "$0" "$@"
fi

build_preset release >/dev/null

build="$project_root/build/release"
logs="$build/performance"
mkdir -p "$logs"
# Qt wants a private runtime directory; without one it warns on every launch.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo "Performance of stencil-outlining against baseline-viewer"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
server="X server $DISPLAY${MEASURE_XVFB:+ (Xvfb, 1920 x 1200 x 24)}"
echo "machine: $(nproc) x ${cpu_model:-unknown CPU}, $server"
echo "load:    $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min) before measuring"
echo

"$build/bench/bench_process" "$build/bench/libswap_clock.so" "${MEASURE_RUNS:-10}" \
    "$build/stencil-outlining" ${MEASURE_BEFORE:+"$MEASURE_BEFORE"} \
    "$build/bench/baseline/baseline-viewer" \
    >"$logs/process.log" 2>"$logs/process.err"
cat "$logs/process.log"
echo

"$build/bench/bench_frame" --benchmark_min_time="${MEASURE_MIN_TIME:-0.3}" \
    >"$logs/frame.log" 2>"$logs/frame.err"
sed -n '/^OpenGL renderer/,$p' "$logs/frame.log"
