# What the products' host-check scripts share; sourced by them, after `set -euo pipefail`.
# Gives a scratch folder $work (removed on exit unless the script installs a trap of
# its own that removes it), fail, a private HOME, the suite's display, an update check
# that cannot reach the network, and helpers for the LV2 bundle and the rendered WAVs.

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

# Fails unless the host order has identifier $2 at index $1.
expect_at() { [ "${order[$1]}" = "$2" ] || fail "index $1 is ${order[$1]}, not $2"; }

# Sample index of the largest magnitude of channel 0 of a float WAV from the render tool.
peak_index()
{
    /usr/bin/python3 - "$1" <<'PY'
import sys
import numpy as np
data = open(sys.argv[1], "rb").read()
i = data.find(b"data")
size = int.from_bytes(data[i + 4:i + 8], "little")
x = np.frombuffer(data[i + 8:i + 8 + size], dtype="<f4")[0::2]
print(int(np.argmax(np.abs(x))))
PY
}

# The checks that show a product's editor in a real host (jalv.gtk3, the Standalone).
source "$(dirname "${BASH_SOURCE[0]}")/host_ui_checks.sh"
