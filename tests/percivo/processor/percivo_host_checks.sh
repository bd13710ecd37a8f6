#!/usr/bin/env bash
# Checks of the built Percivo bundles in real Linux hosts and tools.
#   percivo_host_checks.sh <check> <build-dir-of-artefacts> <render-tool>
# Checks: lv2info, jalv-ui, standalone, render-formats, latency, peer.
set -euo pipefail

uri="https://orvane.audio/plugins/Percivo"
source "$(dirname "$0")/../../support/host_checks.sh"

# A 32-bit WAV of a few decaying hits.
write_wav()
{
    "$python" - "$@" <<'PY'
import sys
import numpy as np
from host_wav import write_stereo_pcm32
path, rate = sys.argv[1], int(sys.argv[2])
n = int(rate * 1.5)
x = np.zeros(n)
rng = np.random.default_rng(5)
t = np.arange(int(0.3 * rate)) / rate
for start in range(rate // 10, n - len(t), rate // 3):
    x[start:start + len(t)] += 0.6 * np.exp(-t / 0.05) * rng.uniform(-1, 1, len(t))
write_stereo_pcm32(path, rate, x)
PY
}

case "$check" in
lv2info)
    lv2_check_bundle "$artefacts" Percivo "$uri" 100
    expect_at 0 active
    expect_at 6 mix
    expect_at 20 bandtransemph2-1
    expect_at 46 delta
    expect_at 47 numfilters
    expect_at 48 bandcenterfreq0
    expect_at 99 bandsolo25
    block=$(lv2_parameter_block transientemphasis2)
    grep -q "lv2:default 50 ;" <<<"$block" || fail "transientemphasis2 default"
    grep -q "lv2:minimum -100 ;" <<<"$block" || fail "transientemphasis2 minimum"
    ;;

jalv-ui)
    export LV2_PATH="$artefacts/LV2"
    jalv_shows_ui "$uri" 1000x752
    ;;

standalone)
    standalone_starts_and_stops "$artefacts/Standalone/Percivo"
    ;;

render-formats)
    # The same hits through the VST3 and the LV2 give the same audio. (JUCE's LV2 host
    # hands settings to a fresh instance with its first block, so a band-count change
    # would land inside the render tool's pre-roll and shift the convolution frames:
    # the check keeps the default band layout.)
    write_wav "$work/hits.wav" 48000
    render_both_formats Percivo "$work/hits.wav" --set transientemphasis2=80 --set transientlength=60 \
                        --set adaptivelength2=40
    "$render" --compare "$work/vst3.wav" "$work/lv2.wav" --tolerance-db -120 || fail "VST3 and LV2 renders differ"
    "$render" --compare "$work/hits.wav" "$work/vst3.wav" --tolerance-db -40 && fail "the render left the hits untouched"
    true
    ;;

latency)
    latency_matches_a_click Percivo --set transientemphasisactive=Off
    ;;

peer)
    # Debian's Calf Transient Designer, a one-band detector without latency, against
    # Percivo run as one broadband band: attack boost and cut agree in sign and shape.
    calf=/usr/lib/lv2/calf.lv2
    [ -d "$calf" ] || { echo "SKIP: calf-plugins is not installed"; exit 77; }
    write_wav "$work/hits.wav" 48000
    for sign in 1 -1; do
        "$render" --plugin "$calf" --select TransientDesigner "$work/hits.wav" --out "$work/calf$sign.wav" \
                  --set attack_boost=$sign >/dev/null
        "$render" --plugin "$artefacts/LV2/Percivo.lv2" "$work/hits.wav" --out "$work/percivo$sign.wav" \
                  --set numfilters=0 --set transientemphasis2=$((sign * 100)) --set transientlength=30 >/dev/null
    done
    "$python" - "$work" <<'PY' || fail "Percivo and the peer disagree"
import sys
import numpy as np

work, rate = sys.argv[1], 48000

from host_wav import channel0 as samples

def gain_curve(y, x, start):
    """Level change in dB over 2 ms windows, 120 ms from a hit's onset."""
    w = int(0.002 * rate)
    return np.array([10 * np.log10((np.mean(y[start + k * w:start + (k + 1) * w] ** 2) + 1e-20)
                                   / (np.mean(x[start + k * w:start + (k + 1) * w] ** 2) + 1e-20)) for k in range(60)])

x = samples(f"{work}/hits.wav", "<i4")
ok = True
for sign in (1, -1):
    calf, percivo = samples(f"{work}/calf{sign}.wav", "<f4"), samples(f"{work}/percivo{sign}.wav", "<f4")
    for onset in range(rate // 10, len(x) - int(0.3 * rate), rate // 3):
        a, b = gain_curve(calf, x, onset), gain_curve(percivo, x, onset)
        attack_a, attack_b = sign * a[:3].mean(), sign * b[:3].mean()
        late_a, late_b = abs(a[40:].mean()), abs(b[40:].mean())
        correlation = np.corrcoef(a, b)[0, 1]
        print(f"sign {sign:+d} onset {onset}: attack {sign * attack_a:+.1f} / {sign * attack_b:+.1f} dB, "
              f"late {late_a:.2f} / {late_b:.2f} dB, correlation {correlation:.2f}")
        ok &= attack_a > 3 and attack_b > 3 and late_a < 0.5 and late_b < 0.5 and correlation > 0.5
sys.exit(0 if ok else 1)
PY
    ;;

*)
    fail "unknown check $check"
    ;;
esac
echo "OK: $check"
