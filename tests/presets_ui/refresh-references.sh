#!/usr/bin/env bash
# Draws the preset bar and the library page again and replaces their reference
# images in tests/presets_ui/reference. Run it only on purpose, after a drawing
# change, and look at every image before committing it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" -j4 --target orvane_presets_ui_page_tests
ORVANE_REFRESH_REFERENCES_TO="$PWD/tests/presets_ui/reference" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/presets_ui/orvane_presets_ui_page_tests" \
    --gtest_filter='*ReferenceImages*'
ls -l tests/presets_ui/reference
