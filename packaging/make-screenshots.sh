#!/usr/bin/env bash
# Writes the screenshots the metainfo names, for the brand's site: the tour's shots at the size
# the metainfo gives, under the names of its addresses.
#
#   packaging/make-screenshots.sh [BUILD_DIR] OUT_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -eq 2 ]; then
    build="$1"
    out="$2"
elif [ $# -eq 1 ]; then
    build="$here/build"
    out="$1"
else
    echo "usage: $0 [BUILD_DIR] OUT_DIR" >&2
    exit 2
fi
metainfo="$here/packaging/pt.tessaline.app.metainfo.xml"

# Every image of the metainfo is one size; the tour draws the screens at it.
sizes="$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*"' "$metainfo" | sort -u)"
if [ "$(printf '%s\n' "$sizes" | wc -l)" -ne 1 ]; then
    echo "$0: the metainfo's screenshots are not all one size" >&2
    exit 1
fi
width="$(printf '%s' "$sizes" | sed 's/.*width="\([0-9]*\)".*/\1/')"
height="$(printf '%s' "$sizes" | sed 's/.*height="\([0-9]*\)".*/\1/')"

shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tessaline" --headless --tour --screen "${width}x${height}" \
    --out "$shots" >/dev/null
mkdir -p "$out"
for name in $(grep -o '>https://[^<]*\.png<' "$metainfo" | sed 's|.*/||; s|<$||'); do
    if [ ! -f "$shots/$name" ]; then
        echo "$0: the metainfo names $name, which the tour does not make" >&2
        exit 1
    fi
    cp "$shots/$name" "$out/$name"
done
echo "Screenshots written to $out"
