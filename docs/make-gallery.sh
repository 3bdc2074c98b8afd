#!/usr/bin/env bash
# Remakes the README's gallery from the tour: Portuguese and English side by side.
# Needs a build (./build.sh test) and ImageMagick (apt-get install imagemagick).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
"$build/tessaline" --headless --tour --screen 640x1136 --out "$shots" >/dev/null 2>&1
for scene in scene1 drovels catalogo go71 fotografias noticias news1 historia notas contactos; do
    montage "$shots/$scene.png" "$shots/$scene-en.png" -tile 2x1 -geometry 240x426+6+0 \
        -background white -quality 82 "$here/docs/gallery/$scene.jpg"
done
echo "Gallery written to $here/docs/gallery"
