#!/usr/bin/env bash
# Measures FFTW's plans for the filter bank's transform sizes and writes them into
# framework/dsp/filterbank/FftBuiltInWisdomText.cpp (see FftWisdom.h). Run it on an idle
# machine after FFTW or FftPlanShapes changes, and commit the file it wrote.
#
# Usage: tools/make-fft-wisdom.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target orvane_make_fft_wisdom
"$build/tools/fftwisdom/orvane_make_fft_wisdom" framework/dsp/filterbank/FftBuiltInWisdomText.cpp
echo "wrote framework/dsp/filterbank/FftBuiltInWisdomText.cpp"
