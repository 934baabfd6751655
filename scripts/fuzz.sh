#!/usr/bin/env bash
# Builds one libFuzzer target with the fuzz preset and runs it for the given
# number of seconds. The corpus lives under build/fuzz/corpus/<target> and
# grows from run to run; it starts from the files that
# tests/fuzz/<target>.seeds names. Inputs that crash land in
# build/fuzz/artifacts/<target>/.
#   scripts/fuzz.sh fuzz_descriptor 600
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 <target> <seconds>" >&2
    exit 2
fi
target=$1
seconds=$2
fuzz_dir="$project_root/tests/fuzz"
if [ ! -f "$fuzz_dir/$target.seeds" ]; then
    echo "no seed list $fuzz_dir/$target.seeds" >&2
    exit 2
fi

ensure_packages "${viewer_packages[@]}" clang libclang-rt-14-dev

cd "$project_root"
cmake --preset fuzz
cmake --build --preset fuzz --target "$target" --parallel "$(nproc)"

corpus="$project_root/build/fuzz/corpus/$target"
artifacts="$project_root/build/fuzz/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
while read -r pattern; do
    case $pattern in '' | '#'*) continue ;; esac
    for seed in $project_root/$pattern; do
        if [ -f "$seed" ]; then
            cp "$seed" "$corpus/seed-$(basename "$seed")"
        fi
    done
done <"$fuzz_dir/$target.seeds"

options=(-max_total_time="$seconds" -artifact_prefix="$artifacts/" -print_final_stats=1)
if [ -f "$fuzz_dir/$target.dict" ]; then
    options+=(-dict="$fuzz_dir/$target.dict")
fi
exec "$project_root/build/fuzz/tests/fuzz/$target" "${options[@]}" "$corpus"
