#!/usr/bin/env bash
# Long fuzzing campaigns: builds the fuzz targets (as scripts/run-tests.sh does) and fuzzes each
# one for some minutes on all cores (-fork), from its seeds, its regression inputs and the corpus
# of earlier campaigns. Every input that crashes, hangs or runs out of memory is copied into the
# target's committed regression folder, where CI replays it from then on: commit it with its mend.
#
#   scripts/run-fuzz-campaign.sh [-m MINUTES] [-j JOBS] [TARGET...]
#
# MINUTES per target (default 10), JOBS parallel fuzzing processes (default: all cores), TARGETs
# by name (default: all). The corpus grows in build/fuzz/campaign/<target>/ between campaigns.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

minutes=10
jobs=$(nproc)
while getopts "m:j:" opt; do
    case $opt in
        m) minutes=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) sed -n '2,11p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZN_FUZZ=ON \
    -DZN_RUN_ROOT="$build/runroot" >/dev/null
cmake --build "$build" --target zn_fuzzers

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
found=0
while IFS='|' read -r name program seeds regressions options; do
    [ -n "$name" ] || continue
    if [ $# -gt 0 ]; then
        wanted=0
        for t in "$@"; do [ "$t" = "$name" ] && wanted=1; done
        [ $wanted = 1 ] || continue
    fi

    corpus="$build/campaign/$name"
    artifacts="$build/campaign/$name.artifacts"
    mkdir -p "$corpus" "$artifacts"
    inputs=("$seeds")
    [ -d "$regressions" ] && inputs+=("$regressions")

    echo "=== $name: $minutes minutes on $jobs processes"
    # shellcheck disable=SC2086   # the options are separate words
    "$program" $options -fork="$jobs" -max_total_time=$((minutes * 60)) \
        -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -artifact_prefix="$artifacts/" "$corpus" "${inputs[@]}" \
        >"$build/campaign/$name.log" 2>&1 || true
    tail -n 3 "$build/campaign/$name.log"

    for f in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*; do
        [ -f "$f" ] || continue
        mkdir -p "$regressions"
        if [ ! -e "$regressions/$(basename "$f")" ]; then
            cp "$f" "$regressions/"
            echo "new finding: $regressions/$(basename "$f")"
            found=$((found + 1))
        fi
        rm -f "$f"
    done
done <"$build/fuzz-targets.txt"

echo "$found new findings in the regression folders."
