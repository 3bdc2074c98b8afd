#!/usr/bin/env bash
# The soak under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Builds the
# app alone (no tests, no benchmarks) into a folder of its own, then runs one seeded soak per
# seed on each touch path (the desktop simulator's mouse and a device's fingers), a few at a
# time. A run passes when its soak passes and the sanitizers report nothing.
#
#   tests/soak/run-sanitized.sh [EVENTS [SEED...]]
#
# EVENTS is per seed and path (default 5000); the seeds default to 1 2 3 4. So the default
# is 40,000 events (CI adds 31337 8675309 2026 555 424242 65535);
# `tests/soak/run-sanitized.sh 1000000 7` is the long run. The seeds take the phone shapes
# below in turn, so that a few seeds cover tall, square and tablet screens.
# TESSALINE_SOAK_BUILD names the build folder, TESSALINE_SOAK_JOBS the runs at a time. It needs
# the packages that build.sh installs. A run of 20,000 events or more also checks that memory
# stayed flat over its last half; here that is the heap in use, as the sanitizer's own memory
# (its quarantine, the call stacks it keeps) swells the resident memory all run long (see
# Soak::MemoryWatch). A long run's progress lines and memory are shown when it passes.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TESSALINE_SOAK_BUILD:-$here/build-soak-asan}"
jobs="${TESSALINE_SOAK_JOBS:-$(nproc)}"
events="${1:-5000}"
[ $# -gt 0 ] && shift
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4)
# Pixels, portrait: a 16:9 phone, a 3:4 tablet, a squarish tablet (below 1.3) and 1.3 exactly.
shapes=(640x1136 1536x2048 1440x1600 1000x1300)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSALINE_SANITIZE=ON \
    -DBUILD_TESTING=OFF -DTESSALINE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tessaline

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

run() { # seed path screen
    local name="seed $1, $2, $3" log="$logs/$1-$2"
    local flags=(--screen "$3")
    [ "$2" = device ] && flags+=(--device)
    local start=$SECONDS status=0
    "$build/tessaline" --headless --soak "$events" --seed "$1" "${flags[@]}" >"$log.out" 2>"$log.err" ||
        status=$?
    # The soak's own location faults are warned of, each named by its category; the rest is
    # worth reading.
    grep -v -e '^tessaline\.core: Location error: soak' -e '^tessaline\.core: Location ignored' \
        "$log.err" >"$log.notes" || true
    if [ $status -eq 0 ] && grep -q '^Soak passed' "$log.out" &&
        ! grep -q -e 'Sanitizer' -e 'runtime error' "$log.notes"; then
        # Written at once, so that the runs at work beside it do not cut into it.
        {
            echo "passed: $name, $events events in $((SECONDS - start)) s," \
                "$(sed -n 's/^Soak coverage: \([0-9]* of [0-9]* scenes visited\).*/\1/p' "$log.out")"
            grep -e '^Soak progress' -e '^Soak memory' "$log.out" | sed 's/^/    /' || true
        } >"$log.summary"
        cat "$log.summary"
        touch "$log.passed"
    else
        echo "FAILED: $name (exit status $status)"
        cat "$log.out" "$log.notes"
    fi
}

for i in "${!seeds[@]}"; do
    for path in simulator device; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n || true
        done
        run "${seeds[$i]}" "$path" "${shapes[$((i % ${#shapes[@]}))]}" &
    done
done
wait

total=$((${#seeds[@]} * 2))
passed=$(find "$logs" -name '*.passed' | wc -l)
echo "Sanitized soak: $((total * events)) events over seeds ${seeds[*]} on both touch paths"
echo "$passed passed, $((total - passed)) failed"
[ "$passed" -eq "$total" ]
