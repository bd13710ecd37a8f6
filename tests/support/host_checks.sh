# What the products' host-check scripts share; sourced by them, after `set -euo pipefail`.
# Gives a scratch folder $work and a list $pids of background processes (both cleaned
# up on exit unless the script installs a trap of its own), fail, a private HOME, an
# update check that cannot reach the network, helpers for the LV2 bundle and the
# rendered WAVs, and the checks in jalv and the Standalone.

work=$(mktemp -d)
pids=()
host_checks_cleanup()
{
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap host_checks_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The update check must not reach the network from a test.
export ORVANE_UPDATE_URL=http://127.0.0.1:9/pluginVersion.php
export ORVANE_UPDATE_FALLBACK_URL=http://127.0.0.1:9/pluginVersion.php
export HOME="$work/home"
mkdir -p "$HOME"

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

# The plug-in <uri> in jalv under a dummy JACK server named <server>, its bundle in
# LV2_PATH: loading and running for a few seconds without dying or reporting an error
# is the check (jalv without a terminal runs until it is stopped).
host_check_jalv()
{
    local uri=$1 server=$2 jalv_pid
    export JACK_DEFAULT_SERVER="$server-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    timeout 60 jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
    pids+=($!)
    sleep 2
    timeout 60 jalv -i "$uri" </dev/null >"$work/jalv.log" 2>&1 &
    jalv_pid=$!
    pids+=($jalv_pid)
    sleep 6
    kill -0 "$jalv_pid" 2>/dev/null || { cat "$work/jalv.log" >&2; fail "jalv exited early"; }
    grep -q -i "error" "$work/jalv.log" && { cat "$work/jalv.log" >&2; fail "jalv reported an error"; }
    kill "$jalv_pid"
    wait "$jalv_pid" 2>/dev/null || true
}

# The Standalone <app> on a virtual display, its editor open: it starts, runs and stops
# cleanly on SIGTERM. No sound card: JUCE's standalone shows its muted-input notice and
# runs anyway.
host_check_standalone()
{
    local app=$1
    timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        "$1" >"$2/standalone.log" 2>&1 &
        app=$!
        sleep 6
        kill -0 $app || exit 3
        kill -TERM $app
        for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
        if kill -0 $app 2>/dev/null; then kill -KILL $app; exit 4; fi
        wait $app
        status=$?
        # A clean exit on SIGTERM: 0, or the signal status itself.
        [ $status -eq 0 ] || [ $status -eq 143 ]' _ "$app" "$work" \
        || { cat "$work/standalone.log" >&2; fail "the standalone did not start and stop cleanly"; }
}
