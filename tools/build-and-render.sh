#!/usr/bin/env bash
# Builds the plug-ins, installs them for the current user and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
cmake --install build --component plugins

./build/tools/orvane-main-job "$@"
