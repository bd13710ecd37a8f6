#!/usr/bin/env bash
# Builds everything and runs every test: a release build, then the unit tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the Altivo, Percivo,
# Fervida and Tonalis processors' and libry's tests under those and (the four products'
# many-instance tests, Percivo's band-layout hand-over, libry's callback server,
# message-thread lifetime and assistant tests) ThreadSanitizer, the host stress run
# of the Altivo and Tonalis VST3 and LV2 under the first (Altivo's VST3 and LV2 under the second too), and
# the fuzz targets for a bounded time. Every product with an editor of its own also runs
# the stress with that editor, its "UI Scale" automated as a validator does.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# The layout check comes first: it takes seconds and names the files to format.
bash tools/check-format.sh

jobs=$(nproc)

# Each build folder holds a few gigabytes (the sanitizer builds of the four products
# most), and a machine's disk may not hold them all. With ORVANE_DROP_FINISHED_BUILDS=1
# (CI sets it) a folder is removed once no later stage needs it, so the run needs room
# for one build at a time; a failing stage ends the script first and leaves its folder
# to be read. The free space is printed either way.
finished_with()
{
    if [ "${ORVANE_DROP_FINISHED_BUILDS:-0}" = 1 ]; then
        rm -rf "$@"
    fi
    echo "disk after $*: $(df -h --output=avail . | tail -1 | tr -d ' ') free"
}

# One virtual X display for the widget tests (tests/gui), stopped when the script ends.
xvfb_display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_display_file"' EXIT
for _ in $(seq 100); do [ -s "$xvfb_display_file" ] && break; sleep 0.1; done
export ORVANE_TEST_DISPLAY=":$(cat "$xvfb_display_file")"
# Everything else the stages run sees a display name no X server can have (Xlib refuses it
# without connecting): JUCE would otherwise open ":0.0", a server someone else may stop
# mid-run. What draws is handed ORVANE_TEST_DISPLAY.
export DISPLAY=":none"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=ON -DORVANE_BUILD_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
finished_with build

# Leak reports that lie wholly in system libraries are left out (see the file); every
# leak-checked stage below uses them.
lsan_options="suppressions=$PWD/tools/lsan-libraries.supp"

# The sanitizer build needs no plug-in bundles: it runs the unit tests only, the
# widget kit's included (its gestures and gallery on the display started above).
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_PLUGINS=OFF -DORVANE_BUILD_LIBRY=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 -LE opengl
# Tests that open OpenGL contexts: Mesa's software driver is preloaded (after the sanitizer
# runtime, which must come first) so it stays loaded and what it holds at exit is named;
# its leaks and JUCE 7.0.5's never-freed GLX visual query are left out by the
# suppressions above.
ORVANE_TEST_PRELOAD="$(c++ -print-file-name=libasan.so) $(find /usr/lib -name swrast_dri.so -print -quit)" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="$lsan_options" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 -L opengl
finished_with build-asan

# The Altivo, Percivo, Fervida and Tonalis processors' tests link the plug-ins' own code (each with its
# own copy of JUCE), so they get builds of their own: everything under
# AddressSanitizer, UndefinedBehaviorSanitizer and leak checks, and the many-instance
# and band-hand-over tests under ThreadSanitizer. GCC cannot instrument the engines'
# standalone fences, which it says as a warning.
cmake -S . -B build-asan-altivo -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_LIBRY=OFF
cmake --build build-asan-altivo -j "$jobs" --target altivo_processor_tests Altivo_conformance_tests \
      percivo_processor_tests Percivo_conformance_tests fervida_processor_tests Fervida_conformance_tests \
      Altivo_VST3 Altivo_LV2 orvane-host-stress tonalis_processor_tests Tonalis_conformance_tests Tonalis_VST3 Tonalis_LV2 \
      Percivo_VST3 Percivo_LV2 Fervida_VST3 Fervida_LV2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan-altivo --output-on-failure -j "$jobs" --timeout 900 -R '^(Altivo|Percivo|Fervida|Tonalis)'

# The host stress run (the host's calls from one thread against the plug-in's own
# message thread, other instances running audio) through the Altivo VST3 and LV2,
# for a bounded time each, under the given sanitizer options.
host_stress()
{
    local build=$1 config=$2 seconds=$3 formats=$4 product=${PRODUCT:-Altivo} code=${CODE:-atv8}
    shift 4
    local artefacts="$build/products/${product,,}/${product}_artefacts/$config"
    for format in $formats; do
        local bundle="$artefacts/$format/$product.${format,,}" home
        home=$(mktemp -d)
        # Xvfb's OpenGL is a software rasteriser, which editors refuse unless allowed:
        # allowed here so that both drawing modes run.
        # Run once: a crash fails the stage (the host prints the crashed thread's stack).
        # timeout runs the host in a process group of its own, named by timeout's pid.
        # Whatever the host or plug-in forked (JUCE asks gsettings for the desktop's
        # settings; under the sanitizers such a child can inherit a lock another thread
        # held and spin for ever) is ended with that group once the run is over.
        env HOME="$home" ORVANE_ALLOW_SOFTWARE_OPENGL=1 ORVANE_UPDATE_URL=http://127.0.0.1:9/pluginVersion.php \
            ORVANE_UPDATE_FALLBACK_URL=http://127.0.0.1:9/pluginVersion.php \
            "$@" ${STRESS_WRAPPER:-} timeout 300 "$build/tools/orvane-host-stress" --plugin "$bundle" --seconds "$seconds" --seed "${SEED:-7}" \
            --plugin-id "$code" ${STRESS_ARGS:-} &
        local run=$! status=0
        wait "$run" || status=$?
        kill -KILL -- "-$run" 2>/dev/null || true
        rm -rf "$home"
        [ "$status" -eq 0 ] || return "$status"
    done
}
# The products whose editor is their own rather than JUCE's generic one, as
# "<product>:<plugin id>": their editor runs join the host stress runs below. A product
# whose editor lands is added here (and its targets to the build above).
editor_products=(Altivo:atv8 Tonalis:tnl8 Percivo:pcv8 Fervida:fvd8)
# Leak checks stay off here: JUCE's hosting keeps the plug-in's module loaded. Each editor
# is opened, resized and closed among the calls, on the display started above; then, as a
# validator's editor automation does, opened with "UI Scale" automated every 10 ms and
# closed as a last value is set (a few seeds, the host being JUCE's own).
for entry in "${editor_products[@]}"; do
    PRODUCT=${entry%%:*} CODE=${entry##*:} STRESS_ARGS=--editor host_stress build-asan-altivo Debug 20 "VST3 LV2" \
        DISPLAY="$ORVANE_TEST_DISPLAY" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    for seed in 1 2 3; do
        PRODUCT=${entry%%:*} CODE=${entry##*:} SEED=$seed STRESS_ARGS="--editor --automate-ui-scale 10" \
            host_stress build-asan-altivo Debug 10 VST3 DISPLAY="$ORVANE_TEST_DISPLAY" \
            ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    done
done
finished_with build-asan-altivo

# ThreadSanitizer keeps its shadow memory at fixed addresses: where the kernel's address
# randomisation happens to place a program or its libraries across them, the program dies
# as it starts ("failed to allocate ... errno: 12"), whatever its code, and the stage fails
# by chance. Its runs start with randomisation off for them alone, where the kernel lets a
# process ask for that.
tsan_layout=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    tsan_layout=(setarch "$(uname -m)" -R)
fi

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANE_SANITIZERS=thread -DORVANE_BUILD_LIBRY=OFF -DCMAKE_CXX_FLAGS=-Wno-error=tsan
cmake --build build-tsan -j "$jobs" --target altivo_processor_tests percivo_processor_tests Percivo_conformance_tests \
      fervida_processor_tests orvane_display_logic_tests Altivo_VST3 Altivo_LV2 orvane-host-stress Tonalis_conformance_tests \
      orvane_editor_tests orvane_core_tests
tsan_tests=(
  AltivoAudio.SixteenInstancesRunInParallel
  Percivo.ConformanceInstances.ManyInstancesRunInParallelWithoutDisturbingEachOther
  PercivoAudio.BandLayoutHandOverIsWholeInBothDirections
  FervidaProcessor.SixteenInstancesInParallelRenderWhatEachRendersAlone
  DisplayConcurrency.DisplaysReadAndRefillWhileTheAudioThreadWritesAndNeverHoldItUp
  Tonalis.ConformanceInstances.ManyInstancesRunInParallelWithoutDisturbingEachOther
  GuiEditor.OpensAndClosesTwoHundredTimesWhileAudioRuns
  HostedProcessor.BuiltOnAHostThreadTakesNoMessageThreadCallbackUntilItIsWholeAndItsOwnMessagesAfter
)
# Mesa's software OpenGL driver is not instrumented; its own threads' races are left out.
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan-opengl.supp" \
    "${tsan_layout[@]}" ctest --test-dir build-tsan --output-on-failure --timeout 900 -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
# The host stress run once more, where the host's thread and the plug-in's message
# thread meet: any race report ends it. JUCE's own LV2 host and client code race on
# their port values and a flag, its VST3 wrapper on a flag; those frames alone are
# suppressed (see the file).
STRESS_WRAPPER="${tsan_layout[*]}" host_stress build-tsan RelWithDebInfo 20 "VST3 LV2" TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan-juce-plugin-wrappers.supp"
finished_with build-tsan

# libry carries its own copy of JUCE, so its tests get builds of their own too:
# everything under AddressSanitizer, UndefinedBehaviorSanitizer and leak checks,
# the assistant window on the display started above among them (in process, and
# shown by a host that loads the library and releases it with the window open),
# then the sign-in's callback server, the request pool's shutdown, the library's
# own message thread (started and stopped, with requests in flight), the assistant against a hostile service and the assistant (its settings ring with
# producers at full rate, whole servers with host threads against the message
# thread, the window with the host's thread reporting changes, the dataset wizard from
# the host's presets to the service) under ThreadSanitizer.
cmake -S . -B build-asan-libry -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DORVANE_SANITIZERS=address,undefined -DORVANE_BUILD_PLUGINS=OFF
cmake --build build-asan-libry -j "$jobs" --target ry_api_tests ry_signin_tests ry_assistant_tests ry_window_tests \
      ry ry_assistant_cpp_host ry_hostile_exit_host
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="$lsan_options" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan-libry --output-on-failure -j "$jobs" --timeout 900 -L '^libry$'
finished_with build-asan-libry

cmake -S . -B build-tsan-libry -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANE_SANITIZERS=thread -DORVANE_BUILD_PLUGINS=OFF -DCMAKE_CXX_FLAGS=-Wno-error=tsan
cmake --build build-tsan-libry -j "$jobs" --target ry_api_tests ry_signin_tests ry_assistant_tests ry_assistant_logic_tests \
      ry_window_tests
# JUCE's curl stream reads its own handle unlocked while a cancel clears it; that frame
# alone is suppressed (see the file).
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan-juce-curl.supp" \
    "${tsan_layout[@]}" ctest --test-dir build-tsan-libry --output-on-failure --timeout 900 \
          -R '^(BrowserSignIn|MessageThreadLifetime|Assistant|SettingsRing|RequestScheduler|HostileService|AssistantWindowTest|DatasetWizardTest)\.|^RequestCore\.ReleasingTheApiCancelsARequestInFlight$'
finished_with build-tsan-libry

# The host state reader under libFuzzer for a bounded time: clang, its own build.
# New inputs go to a scratch copy of the seed corpus; crashing inputs are kept in
# build-fuzz/ and belong in the GoogleTest suite as regression cases.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DORVANE_BUILD_FUZZERS=ON -DORVANE_SANITIZERS=fuzzer-no-link,address -DORVANE_BUILD_PLUGINS=OFF -DORVANE_BUILD_LIBRY=OFF
cmake --build build-fuzz -j "$jobs" --target orvane_chunk_fuzzer
fuzz_corpus=$(mktemp -d)
cp tests/fuzz/corpus/chunk/* "$fuzz_corpus"/
build-fuzz/tests/fuzz/orvane_chunk_fuzzer "$fuzz_corpus" -seed=1 -max_total_time=30 -max_len=8192 -artifact_prefix=build-fuzz/
rm -rf "$fuzz_corpus"

# The preset readers (both formats), the cache and the other preset-root side
# files under libFuzzer, in the same build; findings belong in
# tests/fuzz/presets/corpus, which the unit tests replay.
cmake --build build-fuzz -j "$jobs" --target orvane_preset_fuzzer
preset_corpus=$(mktemp -d)
cp tests/fuzz/presets/corpus/* "$preset_corpus"/
build-fuzz/tests/fuzz/presets/orvane_preset_fuzzer "$preset_corpus" -seed=1 -max_total_time=30 -max_len=65536 -artifact_prefix=build-fuzz/
rm -rf "$preset_corpus"
finished_with build-fuzz

# What libry reads from outside (callback requests, the session file, service
# replies with their records) under libFuzzer, one target each, in a clang build
# of its own with libry; findings belong in tests/fuzz/libry/corpus/<reader>,
# which ry_api_tests replays.
cmake -S . -B build-fuzz-libry -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DORVANE_BUILD_FUZZERS=ON -DORVANE_SANITIZERS=fuzzer-no-link,address,undefined -DORVANE_BUILD_PLUGINS=OFF
cmake --build build-fuzz-libry -j "$jobs" --target ry_request_fuzzer ry_session_fuzzer ry_records_fuzzer
for reader in request session records; do
    ry_corpus=$(mktemp -d)
    cp tests/fuzz/libry/corpus/"$reader"/* "$ry_corpus"/
    build-fuzz-libry/tests/fuzz/libry/ry_"$reader"_fuzzer "$ry_corpus" -seed=1 -max_total_time=30 -max_len=131072 \
        -artifact_prefix=build-fuzz-libry/"$reader"-
    rm -rf "$ry_corpus"
done
finished_with build-fuzz-libry
