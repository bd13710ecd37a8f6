#!/usr/bin/env bash
# Checks of the built Tonalis bundles in real Linux hosts and tools.
#   tonalis_host_checks.sh <check> <build-dir-of-artefacts> <render-tool>
# Checks: lv2info, jalv-ui, standalone, render-formats, latency, peer.
set -euo pipefail

uri="https://orvane.audio/plugins/Tonalis"
source "$(dirname "$0")/../../support/host_checks.sh"

# Stereo 32-bit WAVs of 3 s at a rate: "noise" (white), or "tilted" (the same noise
# through y = (x[n] + x[n-1]) / 2, a reference for the match).
write_wav()
{
    "$python" - "$@" <<'PY'
import sys
import numpy as np
from host_wav import write_stereo_pcm32
path, rate, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
x = np.random.default_rng(7).uniform(-0.25, 0.25, rate * 3)
if kind == "tilted":
    x = 0.5 * (x + np.concatenate(([0.0], x[:-1])))
write_stereo_pcm32(path, rate, x)
PY
}

case "$check" in
lv2info)
    lv2_check_bundle "$artefacts" Tonalis "$uri" 148
    expect_at 0 active
    expect_at 6 inputlevel
    expect_at 12 bandgain0
    expect_at 38 numfilters
    expect_at 94 gainRangeControl
    expect_at 96 scaledbandgain0
    expect_at 147 delta
    # The sidechain reaches the plug-in as audio inputs of its own.
    inputs=$(grep -c "lv2:AudioPort" <<<"$(sed -n '/lv2:InputPort/,/\]/p' "$ttl")" || true)
    [ "$inputs" -ge 4 ] || fail "$inputs audio inputs, not main and sidechain"
    ;;

jalv-ui)
    export LV2_PATH="$artefacts/LV2"
    jalv_shows_ui "$uri" 940x649
    ;;

standalone)
    standalone_starts_and_stops "$artefacts/Standalone/Tonalis"
    ;;

render-formats)
    # Noise with the match correcting it towards a tilted sidechain reference, under a
    # negative range: a render writes the match into the band gains at points of the
    # audio, so the output is the same bits on every run, at every block size and
    # through both formats, and it moved the noise. The render tool takes band gains in
    # percent of the range through either format.
    write_wav "$work/noise.wav" 48000 noise
    write_wav "$work/reference.wav" 48000 tilted
    common=(--sidechain "$work/reference.wav" --set matcheqactive=On --set gainRangeControl=-18 --set inputlevel=-3)
    identical()
    {
        "$render" --compare "$1" "$2" | grep -q "none (identical)" || fail "$3"
    }
    "$render" --plugin "$artefacts/VST3/Tonalis.vst3" "$work/noise.wav" --out "$work/vst3.wav" "${common[@]}" \
              >"$work/vst3.txt"
    for block in 1 64 512 4096; do
        for format in VST3/Tonalis.vst3 LV2/Tonalis.lv2; do
            "$render" --plugin "$artefacts/$format" "$work/noise.wav" --out "$work/other.wav" --block "$block" \
                      "${common[@]}" >"$work/other.txt"
            identical "$work/vst3.wav" "$work/other.wav" "the match renders differently through $format at block $block"
        done
    done
    "$render" --compare "$work/noise.wav" "$work/vst3.wav" --tolerance-db -40 && fail "the match left the noise untouched"

    # Band gains without the match: one value, the same audio through both formats.
    render_both_formats Tonalis "$work/noise.wav" --set gainRangeControl=-18 --set scaledbandgain5=-50
    "$render" --compare "$work/vst3.wav" "$work/lv2.wav" --tolerance-db -120 || fail "VST3 and LV2 band gains differ"
    "$render" --compare "$work/noise.wav" "$work/vst3.wav" --tolerance-db -40 && fail "the band gain left the noise untouched"
    true
    ;;

latency)
    latency_matches_a_click Tonalis
    ;;

peer)
    # Debian's LSP Graphic Equalizer x32 in FIR mode and Tonalis, each with a +6 dB plateau
    # over the bands from 400 Hz to 5 kHz, agree inside the plateau.
    lsp=/usr/lib/lv2/lsp-plugins.lv2
    [ -d "$lsp" ] || { echo "SKIP: lsp-plugins-lv2 is not installed"; exit 77; }
    write_wav "$work/noise.wav" 48000 noise
    lsp_set=(--set mode=1)
    for band in $(seq 14 25); do lsp_set+=(--set "g_$band=1.99526"); done
    "$render" --plugin "$lsp" --select graph_equalizer_x32_stereo "$work/noise.wav" --out "$work/lsp.wav" \
              "${lsp_set[@]}" >"$work/lsp.txt" || fail "the peer did not render"
    tonalis_set=()
    for band in $(seq 4 15); do tonalis_set+=(--set "scaledbandgain$band=50"); done
    "$render" --plugin "$artefacts/LV2/Tonalis.lv2" "$work/noise.wav" --out "$work/tonalis.wav" \
              --set outcontrolselector=Manual "${tonalis_set[@]}" >"$work/tonalis.txt"
    "$python" - "$work" <<'PY' || fail "Tonalis and the peer disagree inside the plateau"
import sys
import numpy as np
from scipy.signal import welch

work, rate = sys.argv[1], 48000

from host_wav import channel0 as samples

x = samples(f"{work}/noise.wav", "<i4")[rate // 2:]
f, pxx = welch(x, rate, nperseg=8192)
inside = (f >= 1000) & (f <= 2500)
worst = 0.0
for name in ("lsp", "tonalis"):
    y = samples(f"{work}/{name}.wav", "<f4")[rate // 2:]
    _, pyy = welch(y, rate, nperseg=8192)
    gain = 10 * np.log10(pyy[inside] / pxx[inside])
    print(f"{name}: {gain.mean():+.2f} dB (from {gain.min():+.2f} to {gain.max():+.2f}) between 1 and 2.5 kHz")
    if name == "lsp":
        lsp = gain
    else:
        worst = np.max(np.abs(gain - lsp))
print(f"largest difference {worst:.2f} dB")
sys.exit(0 if worst <= 0.25 else 1)
PY
    ;;

*)
    fail "unknown check $check"
    ;;
esac
echo "OK: $check"
