#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into a folder of their own and runs each for
# SECONDS (default 60), starting from its checked-in seed corpus: justified text, QA scripts
# parsed and run on a started app, and JPEG files decoded in bands against Qt's reader. The corpus grows in the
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
cmake --build "$build" -j "${TESSALINE_FUZZ_BUILD_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
if [ -z "${TESSALINE_ASSETS:-}" ] && [ -d "$here/build/assets/fonts" ]; then
    export TESSALINE_ASSETS="$here/build/assets"
fi
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp"

# One target: its corpus grows in the build folder; a finding keeps its input under artifacts/.
fuzz_one() { # target
    local target="$1" corpus="$build/corpus/$1" artifacts="$build/artifacts/$1/"
    mkdir -p "$corpus" "$artifacts"
    cp -n "$here/fuzz/corpus/$target/"* "$corpus/"
    if "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" 2>"$build/$target.log"; then
        grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" |
            sed "s/^/${target}_fuzz: /" || true
        echo "${target}_fuzz: no finding in $seconds s"
    else
        tail -60 "$build/$target.log"
        echo "${target}_fuzz: FINDING, input kept in $artifacts"
        return 1
    fi
}

# TESSALINE_FUZZ_JOBS targets at a time (default 1: one after another).
jobs="${TESSALINE_FUZZ_JOBS:-1}"
targets=(justify script jpeg)
echo "== ${targets[*]} for $seconds s each, $jobs at a time"
pids=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    fuzz_one "$target" >"$build/$target.summary" &
    pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "$build/${targets[$i]}.summary"
done
exit $status
