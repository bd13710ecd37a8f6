#!/usr/bin/env bash
# A render through a product's bundle needs no X server and outlives the one it has:
#   display-loss.sh <no-display|display-goes-away> <render tool> <bundle>
# no-display: DISPLAY names no server (the tests' ORVANE_NO_DISPLAY): the render must
#   work all the same.
# display-goes-away: DISPLAY names a virtual server of the test's own, stopped while
#   the plug-in renders (it is loaded by then, its message thread connected); the
#   render must still finish, whole, with exit status 0.
set -u
mode=$1 tool=$2 bundle=$3
work=$(mktemp -d) || exit 1
xvfb_pid=
cleanup()
{
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/render.log" ] && cat "$work/render.log" >&2; exit 1; }

export HOME="$work/home"
mkdir -p "$HOME"
# One sample per block: a demo mix then takes long enough to stop its server mid-render.
render=("$tool" --plugin "$bundle" --block 1 --demo "$work/demo.wav" --out "$work/rendered.wav")

case "$mode" in
no-display)
    DISPLAY="${ORVANE_NO_DISPLAY:?the tests name a display no server has}" "${render[@]:0:4}" 512 "${render[@]:5}" >"$work/render.log" 2>&1 \
        || fail "the render without a display failed"
    ;;
display-goes-away)
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "the X server did not start"
    DISPLAY=":$(cat "$work/display")" "${render[@]}" >"$work/render.log" 2>&1 &
    render_pid=$!
    # The plug-in is built and rendering once rendered audio reaches the tool's
    # temporary output (the demo mix is written before the plug-in is loaded, so on a
    # busy machine the display could go before the plug-in had been built at all).
    rendering=
    for _ in $(seq 1200); do
        for partial in "$work"/.*.orvane-render-*; do
            [ -f "$partial" ] && [ "$(stat -c %s "$partial")" -gt 65536 ] && rendering=yes
        done
        [ -n "$rendering" ] && break
        kill -0 "$render_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$rendering" ] || { kill "$render_pid" 2>/dev/null; fail "the render wrote no audio before its display went away"; }
    kill -0 "$render_pid" 2>/dev/null || fail "the render ended before its display went away: nothing was shown"
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    kill -0 "$render_pid" 2>/dev/null || { wait "$render_pid"; fail "the render ended with its display (status $?)"; }
    wait "$render_pid" || fail "the render failed after its display went away (status $?)"
    ;;
*)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac

[ -s "$work/rendered.wav" ] || fail "no rendered file"
# The tool's temporary is a hidden file beside the output.
ls -A "$work" | grep -q 'orvane-render-' && fail "a temporary file was left behind"
exit 0
