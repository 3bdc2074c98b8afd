#!/usr/bin/env bash
# Runs every benchmark of the app and prints the table of figures against their budgets.
#   bench/run.sh [--quick [--runs N]] [--report FILE] [--keep DIR] [BUILD_DIR]
# BUILD_DIR is the build folder (default: $TESSALINE_BUILD_DIR, else build/ beside this
# folder). The full run exits non-zero when a budget is missed; --quick is the regression
# guard: a short form that exits non-zero when a figure has regressed against the same run's
# floor. --report writes the guard's report (JSON) to FILE; --runs N pools N quick runs into it
# (a baseline is recorded so); --keep leaves the raw results in DIR.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TESSALINE_BUILD_DIR:-$here/../build}"
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --quick) args+=("$1") ;;
    --report | --keep | --runs)
        [ $# -ge 2 ] || { echo "run.sh: $1 needs a value" >&2; exit 2; }
        args+=("$1" "$2")
        shift
        ;;
    -h | --help)
        sed -n '2,8p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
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
