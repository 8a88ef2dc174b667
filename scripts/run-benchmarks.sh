#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs every benchmark program, then prints
# one table: case, ours, reference, ratio (ours / reference, lower is better; medians of
# repetitions, each pair measured in the same process, their repetitions interleaved in random order
# so that a change in the machine's load falls on both sides alike).
#
# Adding a benchmark: in a library's Bench/ folder, a Google Benchmark program registered with
#     zn_add_bench(<Lib>_bench SOURCES Bench/<Lib>Bench.cpp LIBS <libs>)
# whose main makes its inputs and returns zn::Bench::RunAll(argc, argv) (Core/Bench/RatioReporter.hpp).
# Name each case "<case>/ours" and its reference "<case>/reference" (e.g. ->Name("TgaLoad/ours"));
# a case without a reference may carry any name and shows "-" as reference and ratio.
#
# Options: -r N repetitions (default 5; ZN_BUILD_JOBS limits the build's jobs); anything after -- goes to every program, e.g.
#     scripts/run-benchmarks.sh -- --benchmark_filter=Trace
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
reps=5
while [ $# -gt 0 ]; do
    case $1 in
        -r) reps=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "usage: $0 [-r repetitions] [-- benchmark options]" >&2; exit 2 ;;
    esac
done

"$root/scripts/install-deps.sh"
export ZENTHRA_NO_DIALOGS=1
build=$root/build/release
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZN_WERROR=ON -DZN_BENCH=ON
cmake --build "$build" --target zn_benchmarks ${ZN_BUILD_JOBS:+-j "$ZN_BUILD_JOBS"}

table=$(mktemp)
trap 'rm -f "$table"' EXIT
export ZN_BENCH_TABLE=$table

# Programs that open a window get a virtual display when there is none.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a -s "-screen 0 1024x768x24")
fi

status=0
for path_file in "$build"/benchmarks/*.path; do
    program=$(cat "$path_file")
    [ -x "$program" ] || continue
    echo "=== $(basename "$program")"
    (cd "$(dirname "$program")" &&
        "${display[@]}" "$program" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
            --benchmark_report_aggregates_only=true "$@") ||
        { echo "$(basename "$program") failed" >&2; status=1; }
done

echo
awk -F'\t' '
    function t(ns) {
        if (ns == "-") return "-"
        if (ns < 1e3) return sprintf("%.1f ns", ns)
        if (ns < 1e6) return sprintf("%.2f us", ns / 1e3)
        if (ns < 1e9) return sprintf("%.2f ms", ns / 1e6)
        return sprintf("%.2f s", ns / 1e9)
    }
    BEGIN { printf "%-20s %-44s %12s %12s %8s\n", "program", "case", "ours", "reference", "ratio" }
    {
        ratio = ($3 != "-" && $4 != "-" && $4 > 0) ? sprintf("%.2f", $3 / $4) : "-"
        printf "%-20s %-44s %12s %12s %8s\n", $1, $2, t($3), t($4), ratio
    }' "$table"
exit $status
