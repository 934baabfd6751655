#!/usr/bin/env bash
# Opens the same three glTF files in f3d and in the viewer, each writing one
# 512 x 512 picture and exiting, in one run with interleaved launches: a grid
# of 1,000,000 triangles, 1,000 objects of 12 triangles, a textured card.
# Prints a markdown table of the medians: the wall time from the launch to the
# picture's last write, and the peak resident memory of the whole process
# tree, as the viewer's and its import child's peaks added and as the
# largest sum of the two seen at one moment (see bench/run_measured.cpp).
# Every launch's line stays in build/release/performance/compare-f3d.log.
# Without a display it runs under xvfb-run.
#
# COMPARE_RUNS launches of each program on each file (default 5), after one
#              launch of each that is not counted (it fills the file cache)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

ensure_packages "${viewer_packages[@]}" "${test_packages[@]}" "${comparison_packages[@]}"
if [ -z "${DISPLAY:-}" ]; then
    COMPARE_XVFB=1 exec xvfb-run -a -s "-noreset -screen 0 1920x1200x24" "$0" "$@"
fi

build="$project_root/build/release"
logs="$build/performance"
models="$logs/models"
mkdir -p "$logs" "$log_dir"
cd "$project_root"
quietly "Configuring the release build" "$log_dir/configure-release.log" cmake --preset release
quietly "Building the viewer and the measuring tools" "$log_dir/build-compare-f3d.log" \
    cmake --build --preset release --parallel "$(nproc)" \
    --target stencil-outlining modelfiles run_measured
quietly "Writing the model files" "$log_dir/modelfiles.log" \
    env QT_QPA_PLATFORM=offscreen "$build/tools/modelfiles/modelfiles" "$models"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi

runs=${COMPARE_RUNS:-5}
log="$logs/compare-f3d.log"
picture="$logs/compare-f3d.png"
files=(grid-1m.glb cubes-1000.glb card.glb)
declare -A described=(
    [grid-1m.glb]="one mesh, 1,000,000 triangles"
    [cubes-1000.glb]="1,000 objects, 12 triangles each"
    [card.glb]="a quad, 256 x 192 PNG texture"
)

# measure PROGRAM FILE: one launch; appends its figures to the log.
measure() {
    local program=$1 file=$2 line
    if [ "$program" = f3d ]; then
        line=$("$build/bench/run_measured" --picture "$picture" -- \
            f3d --output="$picture" --resolution=512,512 "$models/$file" 2>>"$log.err")
    else
        line=$("$build/bench/run_measured" --picture "$picture" -- \
            "$build/stencil-outlining" "$models/$file" --capture "$picture" 2>>"$log.err")
    fi
    echo "$program $file $line" >>"$log"
}

# median PROGRAM FILE FIELD: the median of one figure over the counted launches.
median() {
    grep "^$1 $2 " "$log" | grep -v ' warm-up$' | sed -n "s/.* $3=\\([-0-9.]*\\).*/\\1/p" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan";
            else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: >"$log"
: >"$log.err"
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)
for file in "${files[@]}"; do
    for program in f3d viewer; do
        measure "$program" "$file"
        sed -i '$ s/$/ warm-up/' "$log"
    done
done
# Each round launches both programs on every file; the order of the two
# alternates, so that neither always runs on the other's warm caches.
for ((run = 1; run <= runs; run++)); do
    for file in "${files[@]}"; do
        if ((run % 2)); then order=(f3d viewer); else order=(viewer f3d); fi
        for program in "${order[@]}"; do
            measure "$program" "$file"
        done
    done
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
echo
echo "f3d $(f3d --version 2>/dev/null | sed -n '1s/^f3d //p') against stencil-outlining, median of $runs interleaved launches each"
echo "date:    $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "machine: $(nproc) x ${cpu_model:-unknown CPU}, X server $DISPLAY${COMPARE_XVFB:+ (Xvfb)}"
echo "load:    $load_before before, $load_after after (1, 5, 15 min)"
echo
echo "| file | content | f3d: launch to picture | viewer | ratio | f3d: peak memory | viewer + import child: peaks added | ratio | at one moment | ratio |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for file in "${files[@]}"; do
    f3d_ms=$(median f3d "$file" picture_ms)
    our_ms=$(median viewer "$file" picture_ms)
    f3d_kib=$(median f3d "$file" peak_sum_kib)
    our_kib=$(median viewer "$file" peak_sum_kib)
    our_once_kib=$(median viewer "$file" peak_at_once_kib)
    awk -v file="$file" -v what="${described[$file]}" -v fm="$f3d_ms" -v om="$our_ms" \
        -v fk="$f3d_kib" -v ok="$our_kib" -v oo="$our_once_kib" 'BEGIN {
        printf "| %s | %s | %.0f ms | %.0f ms | %.2fx | %.0f MiB | %.0f MiB | %.2fx | %.0f MiB | %.2fx |\n",
            file, what, fm, om, om / fm, fk / 1024, ok / 1024, ok / fk, oo / 1024, oo / fk }'
done
failed=$(awk '$0 !~ / status=0( |$)/' "$log" | wc -l)
if [ "$failed" -gt 0 ]; then
    echo
    echo "$failed launches did not end with status 0 (see $log and $log.err)" >&2
    exit 1
fi
