#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build (warnings are errors),
# the fuzz targets deterministically, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Display tests run under Xvfb. The last line is CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"

export ZENTHRA_NO_DIALOGS=1
jobs=$(nproc)

configure_and_build() {   # <dir> <cmake args...> [-- <build args...>]
    local dir=$1; shift
    local cfg=() bld=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do cfg+=("$1"); shift; done
    [ $# -gt 0 ] && shift && bld=("$@")
    cmake -S "$root" -B "$dir" -G Ninja "${cfg[@]}"
    cmake --build "$dir" "${bld[@]}"
}

run_ctest() {   # <dir> <ctest args...>
    local dir=$1; shift
    xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

# 1. Normal build.
configure_and_build "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DZN_WERROR=ON
run_ctest "$root/build/release" -LE fuzz

# 2. Fuzz targets (clang with libFuzzer): each replays its seeds and regression inputs, then
#    fuzzes a fixed number of inputs from a fixed seed (scripts/run-fuzz-campaign.sh runs long ones).
configure_and_build "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZN_FUZZ=ON \
    -DZN_RUN_ROOT="$root/build/fuzz/runroot" -- --target zn_fuzzers
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 run_ctest "$root/build/fuzz" -L fuzz

# 3. Sanitizer build; this one ends the run.
configure_and_build "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZN_SANITIZE=ON \
    -DZN_RUN_ROOT="$root/build/asan/runroot"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$root/.ci/lsan.supp":print_suppressions=0
run_ctest "$root/build/asan" -LE fuzz
