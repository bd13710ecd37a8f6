#!/usr/bin/env bash
# Checks of the built Altivo bundles in real Linux hosts and tools.
#   altivo_host_checks.sh <check> <build-dir-of-artefacts> <render-tool>
# Checks: lv2info, jalv, standalone, standalone-jack, render-formats.
set -euo pipefail

uri="https://orvane.audio/plugins/Altivo"
source "$(dirname "$0")/../../support/host_checks.sh"
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

case "$check" in
lv2info)
    # A latency port, and 147 writable parameters in the host order, ranges and
    # defaults the bundle declares.
    lv2_check_bundle "$artefacts" Altivo "$uri" 147
    grep -q "Symbol:      latency" <<<"$(lv2info "$uri")" || fail "latency port symbol"
    # Hosts read the maker's address as a URI: a bare address would be a relative path.
    grep -q "foaf:mbox <mailto:support@orvane.audio>" "$ttl" || fail "the maker's address is no mailto: URI"
    expect_at 0 active
    expect_at 6 matchlevel
    expect_at 38 bandgain0
    expect_at 90 numfilters
    expect_at 91 bandcenterfreq0
    expect_at 142 bandsolo25
    expect_at 143 truepeak
    expect_at 146 delta
    block=$(lv2_parameter_block ceiling2)
    grep -q "lv2:default -0.1 ;" <<<"$block" || fail "ceiling2 default"
    grep -q "lv2:minimum -12 ;" <<<"$block" || fail "ceiling2 minimum"
    grep -q "lv2:maximum 0" <<<"$block" || fail "ceiling2 maximum"
    # Menu labels sit at the plain values that select them.
    block=$(lv2_parameter_block numfilters)
    grep -A1 '"4 Band"' <<<"$block" | grep -q "rdf:value 3 ;" || fail "numfilters label 4 Band"
    grep -A1 '"26 Band"' <<<"$block" | grep -q "rdf:value 25 ;" || fail "numfilters label 26 Band"
    block=$(lv2_parameter_block dither)
    grep -A1 '"16 bit"' <<<"$block" | grep -q "rdf:value 3 ;" || fail "dither label 16 bit"
    block=$(lv2_parameter_block bandcenterfreq25)
    grep -q "lv2:default 20000 ;" <<<"$block" || fail "last centre default"
    ;;

jalv)
    export LV2_PATH="$artefacts/LV2"
    export JACK_DEFAULT_SERVER="altivo-test-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    timeout 60 jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
    pids+=($!)
    sleep 2
    # jalv without a terminal runs until it is stopped; loading and running for a
    # few seconds without dying is the check.
    timeout 60 jalv -i "$uri" </dev/null >"$work/jalv.log" 2>&1 &
    jalv_pid=$!
    pids+=($jalv_pid)
    sleep 6
    kill -0 "$jalv_pid" 2>/dev/null || { cat "$work/jalv.log" >&2; fail "jalv exited early"; }
    grep -q -i "error" "$work/jalv.log" && { cat "$work/jalv.log" >&2; fail "jalv reported an error"; }
    kill "$jalv_pid"
    wait "$jalv_pid" 2>/dev/null || true
    ;;

standalone)
    standalone_starts_and_stops "$artefacts/Standalone/Altivo"
    ;;

standalone-jack)
    # The Standalone as a JACK client of a dummy server: its settings choose the
    # JACK back end, and its ports must appear on the server.
    export JACK_DEFAULT_SERVER="altivo-standalone-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    timeout 60 jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
    pids+=($!)
    timeout 10 jack_wait -w >/dev/null || { cat "$work/jackd.log" >&2; fail "the dummy JACK server did not start"; }
    mkdir -p "$HOME/.config"
    cat >"$HOME/.config/Altivo.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000" audioDeviceBufferSize="512"/>
  </VALUE>
</PROPERTIES>
XML
    timeout 60 sh "$(dirname "$0")/../../gui/run-on-own-display.sh" 1280x800x24 bash -c '
        "$1" >"$2/standalone.log" 2>&1 &
        app=$!
        for _ in $(seq 100); do
            jack_lsp >"$2/ports.txt" 2>/dev/null || true
            grep -q "^Altivo:" "$2/ports.txt" && break
            kill -0 $app 2>/dev/null || exit 3
            sleep 0.1
        done
        kill -TERM $app
        wait $app || true' _ "$artefacts/Standalone/Altivo" "$work" \
        || { cat "$work/standalone.log" >&2; fail "the standalone stopped early"; }
    grep -q "^Altivo:" "$work/ports.txt" || { cat "$work/ports.txt" "$work/standalone.log" >&2; fail "no JACK ports of the standalone"; }
    ;;

render-formats)
    # The same file through the VST3 and the LV2 gives the same bits, 16-bit dither
    # included: the VST3 keeps its instance across the tool's preparations, JUCE's LV2
    # host builds a new one from the saved state, and both start the dither anew and
    # take every setting back exactly.
    "$render" --plugin "$artefacts/VST3/Altivo.vst3" --demo "$work/demo.wav" --out "$work/vst3.wav" \
              --set ceiling2=-1 --set truepeak=On --set "dither=16 bit" >"$work/vst3.txt"
    "$render" --plugin "$artefacts/LV2/Altivo.lv2" "$work/demo.wav" --out "$work/lv2.wav" \
              --set ceiling2=-1 --set truepeak=On --set "dither=16 bit" >"$work/lv2.txt"
    "$render" --compare "$work/vst3.wav" "$work/lv2.wav" | grep -q "none (identical)" || fail "VST3 and LV2 renders differ"
    grep -q "Reported latency: [1-9]" "$work/vst3.txt" || fail "no latency reported"
    grep -E "true peak" "$work/vst3.txt" | awk '{ if ($(NF-1) > -0.99) exit 1 }' || fail "true peak above the ceiling"
    ;;

*)
    fail "unknown check $check"
    ;;
esac
echo "OK: $check"
