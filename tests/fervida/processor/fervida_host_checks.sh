#!/usr/bin/env bash
# Checks of the built Fervida bundles in real Linux tools.
#   fervida_host_checks.sh <check> <build-dir-of-artefacts> <render-tool>
# Checks: lv2info, jalv-ui, standalone, render-formats, latency, aliasing.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
uri="https://orvane.audio/plugins/Fervida"
source "$here/../../support/host_checks.sh"

case "$check" in
lv2info)
    lv2_check_bundle "$artefacts" Fervida "$uri" 26
    ;;

jalv-ui)
    export LV2_PATH="$artefacts/LV2"
    jalv_shows_ui "$uri" 767x672
    ;;

standalone)
    # The Standalone opens the saturator's own editor.
    standalone_starts_and_stops "$artefacts/Standalone/Fervida"
    ;;

render-formats)
    # Heavy drive with the detail split and anti-aliasing on: the same file through the
    # VST3 and the LV2 gives the same audio.
    # Both renders read the demo back from its file (the --demo render itself uses the
    # mix before it is written out).
    settings=(--set clipperdrive2=18 --set softclip=40 --set symmetry=30 --set ceiling=-1)
    "$render" --plugin "$artefacts/VST3/Fervida.vst3" --demo "$work/demo.wav" --out "$work/first.wav" >/dev/null
    render_both_formats Fervida "$work/demo.wav" "${settings[@]}"
    "$render" --compare "$work/vst3.wav" "$work/lv2.wav" --tolerance-db -200 || fail "VST3 and LV2 renders differ"
    ;;

latency)
    # At each rate and with anti-aliasing off and on, an impulse comes out exactly the
    # reported latency later, through both formats.
    for rate in 44100 48000 96000 192000; do
        python3 "$here/impulse_delay.py" write "$work/impulse.wav" "$rate" 40000 60000
        for format in VST3/Fervida.vst3 LV2/Fervida.lv2; do
            for aa in Off On; do
                "$render" --plugin "$artefacts/$format" "$work/impulse.wav" --out "$work/out.wav" --keep-latency \
                          --set antialiasing=$aa --set clipperdrive2=0 >"$work/render.txt"
                reported=$(sed -n 's/.*Reported latency: \([0-9]*\).*/\1/p' "$work/render.txt" | head -1)
                at=$(python3 "$here/impulse_delay.py" peak "$work/out.wav")
                [ -n "$reported" ] || fail "$format at $rate Hz reports no latency"
                [ $((at - 40000)) -eq "$reported" ] \
                    || fail "$format at $rate Hz, anti-aliasing $aa: delay $((at - 40000)), reported $reported"
                echo "$format $rate Hz anti-aliasing $aa: latency $reported = measured delay"
            done
        done
    done
    ;;

aliasing)
    # A 7919 Hz sine at -0.9 dBFS, 48 kHz, driven 12 dB into the hard curve with
    # anti-aliasing on, and Debian's Calf Saturator given the same file in the same run
    # with the same 12 dB of input gain at full saturation: the largest component that is
    # not a harmonic must stay at least 10 dB lower in ours. Calf at its defaults is
    # measured too, for the record. The hard limit is off: clamping the down-converted
    # output at the host rate would add aliasing of its own.
    spectrum() { /usr/bin/python3 "$here/sine_spectrum.py" "$@"; }
    spectrum write "$work/sine.wav" 48000 7919 -0.9 120000
    "$render" --plugin "$artefacts/LV2/Fervida.lv2" "$work/sine.wav" --out "$work/fervida.wav" \
              --set clipperdrive2=12 --set clippershapeactive=Off --set clipperdetailactive=Off \
              --set hardlimit=Off --set antialiasing=On >/dev/null
    ours=$(spectrum non-harmonic "$work/fervida.wav" 7919 48000)
    echo "Fervida, anti-aliasing on: largest non-harmonic component $ours dBc"
    calf=/usr/lib/lv2/calf.lv2
    [ -d "$calf" ] || { echo "Calf Saturator not installed: no comparison"; exit 0; }
    "$render" --plugin "$calf" --select Saturator "$work/sine.wav" --out "$work/calf.wav" \
              --set level_in=4 --set drive=10 >/dev/null 2>&1
    peer=$(spectrum non-harmonic "$work/calf.wav" 7919 48000)
    echo "Calf Saturator, +12 dB in, full saturation: largest non-harmonic component $peer dBc"
    "$render" --plugin "$calf" --select Saturator "$work/sine.wav" --out "$work/calf-defaults.wav" >/dev/null 2>&1
    echo "Calf Saturator, defaults: largest non-harmonic component" \
         "$(spectrum non-harmonic "$work/calf-defaults.wav" 7919 48000) dBc"
    awk -v a="$ours" -v b="$peer" 'BEGIN { exit !(a < b - 10) }' \
        || fail "Fervida at $ours dBc is not 10 dB under Calf Saturator at $peer dBc"
    # With anti-aliasing on the clipper runs at twice the rate; what is left is its own
    # fold-back of the 13th harmonic (6947 Hz, near -55 dBc). Sidebands that a converter
    # varying from frame to frame makes of the 3rd harmonic near half the rate would
    # stand at -41 dBc.
    awk -v a="$ours" 'BEGIN { exit !(a < -50) }' || fail "Fervida at $ours dBc: more than the clipper's own aliasing"
    ;;

*)
    fail "unknown check $check"
    ;;
esac
echo "OK: $check"
