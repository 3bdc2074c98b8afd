#!/usr/bin/env bash
# Runs every benchmark of the app and prints the tables of figures against their budgets.
#   bench/run.sh [--quick [--runs N]] [--screen KEY]... [--cores both|all|2] [--report FILE]
#                [--keep DIR] [BUILD_DIR]
# BUILD_DIR is the build folder (default: $TESSALINE_BUILD_DIR, else build/ beside this
# folder). The full run takes every screen (or those named by --screen), offscreen and in a
# real window (Xvfb), on every usable core and again on 2 (--cores chooses one); it exits 1
# when a budget is missed, 3 when the machine was too busy for its verdict to be a judgement
# (load average above 4). --quick is the regression guard: a short form, on every screen the
# baseline holds, that exits non-zero when a figure has regressed against the same run's
# floor. --report writes the guard's reports (JSON) to FILE; --runs N pools N quick runs into
# each screen's (a baseline is recorded so); --keep leaves the raw results in DIR.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TESSALINE_BUILD_DIR:-$here/../build}"
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) args+=("$1") ;;
    --report | --keep | --runs | --screen | --cores)
        [ $# -ge 2 ] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
        args+=("$1" "$2")
        shift
        ;;
    -h | --help)
        sed -n '2,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) build="$1" ;;
    esac
    shift
done

runner="$build/bench/tessaline_bench_run"
if [ ! -x "$runner" ]; then
    echo "run.sh: no $runner; build first (cmake --build $build)" >&2
    exit 2
fi
exec "$runner" "${args[@]}"
