#!/usr/bin/env bash
# Runs every benchmark of the app and prints the table of figures against their budgets.
#   bench/run.sh [--quick] [BUILD_DIR]
# BUILD_DIR is the build folder (default: $TESSALINE_BUILD_DIR, else build/ beside this
# folder). The full run exits non-zero when a budget is missed; --quick is the regression
# guard: a short form that exits non-zero only when a figure is far past its budget.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TESSALINE_BUILD_DIR:-$here/../build}"
args=()
for a in "$@"; do
    case "$a" in
    --quick) args+=("$a") ;;
    -h | --help)
        sed -n '2,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
    *) build="$a" ;;
    esac
done

runner="$build/bench/tessaline_bench_run"
if [ ! -x "$runner" ]; then
    echo "run.sh: no $runner; build first (cmake --build $build)" >&2
    exit 2
fi
exec "$runner" "${args[@]}"
