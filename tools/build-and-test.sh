#!/usr/bin/env bash
# Builds everything and runs every test: a release build, then the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the Altivo and
# Percivo processors' tests under those and (their thread tests) ThreadSanitizer,
# and the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

# The sanitizer build needs no plug-in bundles: it runs the unit tests only.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_PLUGINS=OFF -DORVANE_BUILD_LIBRY=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900

# The Altivo and Percivo processors' tests link the plug-ins' own code (each with its
# own copy of JUCE), so they get builds of their own: everything under
# AddressSanitizer, UndefinedBehaviorSanitizer and leak checks, and the many-instance
# and band-hand-over tests under ThreadSanitizer. GCC cannot instrument the engines'
# standalone fences, which it says as a warning.
cmake -S . -B build-asan-altivo -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_LIBRY=OFF
cmake --build build-asan-altivo -j "$jobs" --target altivo_processor_tests Altivo_conformance_tests \
      percivo_processor_tests Percivo_conformance_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan-altivo --output-on-failure -j "$jobs" --timeout 900 -R '^(Altivo|Percivo)'

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANE_SANITIZERS=thread -DORVANE_BUILD_LIBRY=OFF -DCMAKE_CXX_FLAGS=-Wno-error=tsan
cmake --build build-tsan -j "$jobs" --target altivo_processor_tests percivo_processor_tests Percivo_conformance_tests
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan --output-on-failure --timeout 900 \
          -R '^(AltivoAudio.SixteenInstancesRunInParallel|Percivo.ConformanceInstances.ManyInstancesRunInParallelWithoutDisturbingEachOther|PercivoAudio.BandLayoutHandOverIsWholeInBothDirections)$'

# The host state reader under libFuzzer for a bounded time: clang, its own build.
# New inputs go to a scratch copy of the seed corpus; crashing inputs are kept in
# build-fuzz/ and belong in the GoogleTest suite as regression cases.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DORVANE_BUILD_FUZZERS=ON -DORVANE_SANITIZERS=fuzzer-no-link,address -DORVANE_BUILD_PLUGINS=OFF -DORVANE_BUILD_LIBRY=OFF
cmake --build build-fuzz -j "$jobs" --target orvane_chunk_fuzzer
fuzz_corpus=$(mktemp -d)
cp tests/fuzz/corpus/chunk/* "$fuzz_corpus"/
build-fuzz/tests/fuzz/orvane_chunk_fuzzer "$fuzz_corpus" -max_total_time=30 -max_len=8192 -artifact_prefix=build-fuzz/
rm -rf "$fuzz_corpus"

# The preset readers (both formats), the cache and the other preset-root side
# files under libFuzzer, in the same build; findings belong in
# tests/fuzz/presets/corpus, which the unit tests replay.
cmake --build build-fuzz -j "$jobs" --target orvane_preset_fuzzer
preset_corpus=$(mktemp -d)
cp tests/fuzz/presets/corpus/* "$preset_corpus"/
build-fuzz/tests/fuzz/presets/orvane_preset_fuzzer "$preset_corpus" -max_total_time=30 -max_len=65536 -artifact_prefix=build-fuzz/
rm -rf "$preset_corpus"
