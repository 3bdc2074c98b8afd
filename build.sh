#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs the Debian packages that are
# missing, configures and builds, then runs the app ("run") or every test ("test").
# Works as root, or as a user with sudo.
#
#   ./build.sh [-j N] run [app options]     builds the app and its art only, then starts it
#   ./build.sh [-j N] test [ctest options]  builds everything and runs every test
#
# Parallel jobs: -j N, else CMAKE_BUILD_PARALLEL_LEVEL, else one per core.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${TESSALINE_BUILD_DIR:-$here/build}"

# What the app needs to build and run (Qt's Linguist tools turn the English texts into the
# translation the app carries).
app_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-positioning-dev libqt6positioning6-plugins
    qt6-tools-dev qt6-l10n-tools
    libgl-dev libjpeg-dev libpng-dev
    fonts-liberation2
)
# What the tests and benchmarks need besides: GoogleTest, Google Benchmark, the desktop
# entry's and metainfo's validators, an X server with pointer input and window
# properties for the test in a real window, and a session bus with the accessibility bus
# and a screen reader's client library for the test through AT-SPI.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    appstream desktop-file-utils
    xvfb xdotool x11-utils
    dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0
)

usage() {
    echo "usage: $0 [-j N] run [app options] | [-j N] test [ctest options]" >&2
    exit 2
}

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-}"
while [ $# -gt 0 ]; do
    case "$1" in
    -j | --jobs)
        [ $# -ge 2 ] || usage
        jobs="$2"
        shift 2
        ;;
    -j*) jobs="${1#-j}"; shift ;;
    --jobs=*) jobs="${1#--jobs=}"; shift ;;
    *) break ;;
    esac
done
[ -n "$jobs" ] || jobs="$(nproc)"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "$0: the number of jobs is a whole number from 1, not \"$jobs\"" >&2
    exit 2
fi

install_missing() {
    local packages=("$@") missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

configure() {
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

case "${1:-}" in
run)
    shift
    install_missing "${app_packages[@]}"
    configure
    # The app and the art it shows; the tests and benchmarks wait for "test".
    cmake --build "$build" -j "$jobs" --target tessaline
    exec "$build/tessaline" "$@"
    ;;
test)
    shift
    install_missing "${app_packages[@]}" "${test_packages[@]}"
    configure
    cmake --build "$build" -j "$jobs"
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@"
    ;;
*)
    usage
    ;;
esac
