#!/usr/bin/env bash
# Renders the widget gallery again and replaces the reference images in
# tests/gui/reference. Run it only on purpose, after a drawing change, and look at
# every image before committing it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" -j4 --target orvane_widget_gallery
xvfb-run -a -s "-screen 0 1024x768x24" "$build/tools/gallery/orvane_widget_gallery" tests/gui/reference
ls -l tests/gui/reference
