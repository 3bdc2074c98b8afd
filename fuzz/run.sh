#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into a folder of their own and runs each for
# SECONDS (default 60), starting from its checked-in seed corpus. The corpus grows in the
# build folder, not in the repository. A crash or a broken check keeps its input under
# artifacts/ in the build folder and fails the run.
#
#   fuzz/run.sh [SECONDS]
#
# Installs clang and libFuzzer when they are missing; the rest is what build.sh installs.
# TESSALINE_FUZZ_BUILD names the build folder; TESSALINE_ASSETS, an asset folder whose fonts
# justifyFull should measure with (the app's build has one).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TESSALINE_FUZZ_BUILD:-$here/build-fuzz}"
seconds="${1:-60}"

# clang and its libFuzzer runtime, beside what build.sh installs.
missing=()
for p in clang libclang-rt-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$here/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
if [ -z "${TESSALINE_ASSETS:-}" ] && [ -d "$here/build/assets/fonts" ]; then
    export TESSALINE_ASSETS="$here/build/assets"
fi
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for target in justify script; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target/"
    mkdir -p "$corpus" "$artifacts"
    cp -n "$here/fuzz/corpus/$target/"* "$corpus/"
    echo "== ${target}_fuzz for $seconds s"
    if "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" 2>"$build/$target.log"; then
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)' "$build/$target.log" || true
        echo "${target}_fuzz: no finding"
    else
        status=1
        tail -60 "$build/$target.log"
        echo "${target}_fuzz: FINDING, input kept in $artifacts"
    fi
done
exit $status
