#!/usr/bin/env bash
# Takes the README's pictures of the window anew: builds the screenshot program
# (preset "default") if needed, opens the sample Bundle archive in the window
# off screen, selects its folder data/levels, finds *.bmp and writes
# docs/screenshot.png, then previews art/ships/xwing.bmp and writes
# docs/preview.png.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
nice cmake --build --preset default --target tarnvik_screenshot
QT_QPA_PLATFORM=offscreen build/default/tools/screenshot/tarnvik_screenshot \
    examples/BUNDLE.000 data/levels docs/screenshot.png --find '*.bmp'
QT_QPA_PLATFORM=offscreen build/default/tools/screenshot/tarnvik_screenshot \
    examples/BUNDLE.000 art/ships docs/preview.png xwing.bmp
echo "Wrote docs/screenshot.png and docs/preview.png"
