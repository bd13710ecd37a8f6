# What the products' host-check scripts share; sourced by them, after `set -euo pipefail`.
# Gives the script's arguments as $check, $artefacts and $render, the Python that has
# numpy ($python, with host_wav.py on its path), a scratch folder $work (removed on exit unless the script installs a trap of
# its own that removes it), fail, a private HOME, the suite's display, an update check
# that cannot reach the network, and helpers for the LV2 bundle and the rendered WAVs.

check=$1
artefacts=$2
render=${3:-}
python=/usr/bin/python3
support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export PYTHONPATH="$support${PYTHONPATH:+:$PYTHONPATH}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The update check must not reach the network from a test.
export ORVANE_UPDATE_URL=http://127.0.0.1:9/pluginVersion.php
export ORVANE_UPDATE_FALLBACK_URL=http://127.0.0.1:9/pluginVersion.php
export HOME="$work/home"
mkdir -p "$HOME"

# Hosts and the render tool connect to an X display as a user's do, whether they show a
# window or not: to the suite's own virtual display, which stays up for the whole run,
# never to whatever server another test has put at ":0" (where JUCE looks when DISPLAY
# is unset) and stops mid-run.
if [ -n "${ORVANE_TEST_DISPLAY:-}" ]; then
    export DISPLAY="$ORVANE_TEST_DISPLAY"
fi

# How many parameters lv2info lists as writable patch properties of the plug-in <uri>
# (LV2_PATH must name its bundle's folder).
lv2_writable_count()
{
    lv2info -p "$work/desc.ttl" "$1" >/dev/null
    sed -n '/patch#writable/,/;/p' "$work/desc.ttl" | grep -o "$1:[A-Za-z0-9-]*" | sort -u | wc -l
}

# Fills the array `order` with the parameter identifiers of a bundle's dsp.ttl in the
# order they are declared (the host order), leaving out ports and groups.
lv2_parameter_order()
{
    mapfile -t order < <(grep -E '^plug:[A-Za-z0-9-]+$' "$1" | sed 's/^plug://' | awk '!seen[$0]++' \
                         | grep -v -E '^(audio_|input_group|output_group|sidechain|UI$)')
}

# The LV2 bundle <name> in <artefacts>/LV2 as lv2info sees the plug-in <uri>: a latency
# port and <count> writable parameters, declared as <count> parameters in its dsp.ttl,
# whose host order it leaves in `order` for expect_at and whose path it leaves in `ttl`.
# Leaves LV2_PATH at the bundle's folder.
lv2_check_bundle()
{
    local artefacts=$1 name=$2 uri=$3 count=$4
    export LV2_PATH="$artefacts/LV2"
    local info writable
    info=$(lv2info "$uri")
    grep -q "Has latency:       yes" <<<"$info" || fail "no latency port"
    writable=$(lv2_writable_count "$uri")
    [ "$writable" -eq "$count" ] || fail "lv2info lists $writable writable parameters, not $count"
    ttl="$artefacts/LV2/$name.lv2/dsp.ttl"
    lv2_parameter_order "$ttl"
    [ "${#order[@]}" -eq "$count" ] || fail "${#order[@]} parameter definitions, not $count"
}

# The lines of the bundle's dsp.ttl (the `ttl` lv2_check_bundle leaves) that declare the
# parameter $1, up to the full stop that ends its declaration.
lv2_parameter_block() { sed -n "/^plug:$1\$/,/\\.\$/p" "$ttl"; }

# Fails unless the host order has identifier $2 at index $1.
expect_at() { [ "${order[$1]}" = "$2" ] || fail "index $1 is ${order[$1]}, not $2"; }

# Sample index of the largest magnitude of channel 0 of a float WAV from the render tool.
peak_index()
{
    "$python" - "$1" <<'PY'
import sys
import numpy as np
from host_wav import channel0
print(int(np.argmax(np.abs(channel0(sys.argv[1], "<f4")))))
PY
}

# A stereo 32-bit WAV of 3 s at rate $2 holding one sample of 0.5 at 0.25 s, to $1.
write_click_wav()
{
    "$python" - "$@" <<'PY'
import sys
import numpy as np
from host_wav import write_stereo_pcm32
path, rate = sys.argv[1], int(sys.argv[2])
x = np.zeros(rate * 3)
x[rate // 4] = 0.5
write_stereo_pcm32(path, rate, x)
PY
}

# The latency the VST3 and the LV2 of product $1 report equals the measured delay of a
# click, at every rate from 44.1 to 192 kHz; the rest of the arguments go to each render.
latency_matches_a_click()
{
    local product=$1 rate bundle reported measured
    shift
    for rate in 44100 48000 96000 192000; do
        write_click_wav "$work/click.wav" "$rate"
        for bundle in "$artefacts/VST3/$product.vst3" "$artefacts/LV2/$product.lv2"; do
            "$render" --plugin "$bundle" "$work/click.wav" --out "$work/out.wav" --keep-latency "$@" >"$work/out.txt"
            reported=$(sed -n 's/^Reported latency: \([0-9]*\) samples.*/\1/p' "$work/out.txt")
            measured=$(( $(peak_index "$work/out.wav") - rate / 4 ))
            echo "$rate Hz $(basename "$bundle"): reported $reported, measured $measured"
            [ "$reported" = "$measured" ] || fail "latency $reported reported, $measured measured at $rate Hz"
        done
    done
}

# Renders the file $2 through the VST3 and the LV2 of product $1, the rest of the
# arguments going to both renders, to $work/vst3.wav and $work/lv2.wav (the tool's
# reports beside them as vst3.txt and lv2.txt).
render_both_formats()
{
    local product=$1 input=$2
    shift 2
    "$render" --plugin "$artefacts/VST3/$product.vst3" "$input" --out "$work/vst3.wav" "$@" >"$work/vst3.txt"
    "$render" --plugin "$artefacts/LV2/$product.lv2" "$input" --out "$work/lv2.wav" "$@" >"$work/lv2.txt"
}

# The checks that show a product's editor in a real host (jalv.gtk3, the Standalone).
source "$(dirname "${BASH_SOURCE[0]}")/host_ui_checks.sh"
