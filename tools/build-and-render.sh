#!/usr/bin/env bash
# Builds the plug-ins and the render tool, installs the plug-ins for the current
# user and runs the main job: a mix through the installed Altivo limiter at a
# -1 dBTP ceiling, with loudness, sample peak, true peak, latency and render speed
# printed. The render is written beside the mix, "-rendered" added to its name.
#   bash tools/build-and-render.sh [mix.wav] [more orvane-render options]
# Without a file, a short demo mix is made first (build/demo-mix.wav).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh render

# Only what rendering needs: the tests and benchmarks are tools/build-and-test.sh's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target orvane-render
cmake --install build --component plugins

if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
    input=("$1")
    shift
else
    input=(--demo build/demo-mix.wav)
fi

./build/tools/orvane-render --plugin "$HOME/.vst3/Altivo.vst3" "${input[@]}" \
    --set ceiling2=-1 --set truepeak=On "$@"
