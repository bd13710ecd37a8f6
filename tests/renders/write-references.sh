#!/usr/bin/env bash
# Writes the stored product renders again from the build in <build folder> (default
# build), after a change of sound made on purpose. Say in the commit why they moved.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target orvane_render_reference_tests
ORVANE_WRITE_RENDER_REFERENCES="$PWD/tests/renders/reference" \
    "$build/tests/renders/orvane_render_reference_tests" --gtest_filter='*StayWithinMinus100dBFS*' "${@:2}"
