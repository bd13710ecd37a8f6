#!/usr/bin/env bash
# Builds the plug-ins, installs them for the current user and runs the main job:
# a mix through the installed Altivo limiter at a -1 dBTP ceiling, with loudness,
# sample peak, true peak, latency and render speed printed.
#   bash tools/build-and-render.sh [mix.wav] [more orvane-render options]
# Without a file, a short demo mix is made first (build/demo-mix.wav).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
cmake --install build --component plugins

if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
    input=("$1")
    shift
else
    input=(--demo build/demo-mix.wav)
fi

./build/tools/orvane-render --plugin "$HOME/.vst3/Altivo.vst3" "${input[@]}" \
    --set ceiling2=-1 --set truepeak=On "$@"
