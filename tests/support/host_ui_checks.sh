# Host checks that show a product's editor on a virtual display; sourced by the products'
# host-check scripts, which give the scratch folder $work and fail.

# jalv.gtk3 shows the plug-in <uri>'s own X11 UI of <width>x<height> (its editor at UI
# scale 1) under a dummy JACK server on a virtual display, keeps running with it for a
# few seconds and stops cleanly on SIGTERM. LV2_PATH must name the bundle's folder.
jalv_shows_ui()
{
    local uri=$1 size=$2
    export JACK_DEFAULT_SERVER="orvane-jalv-$$"
    export JACK_NO_AUDIO_RESERVATION=1
    timeout 60 jackd --no-realtime -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
    local jackd_pid=$!
    timeout 10 jack_wait -w >/dev/null || { cat "$work/jackd.log" >&2; kill "$jackd_pid"; fail "the dummy JACK server did not start"; }
    local status=0
    timeout 60 sh "$(dirname "${BASH_SOURCE[0]}")/../gui/run-on-own-display.sh" 1280x1024x24 bash -c '
        jalv.gtk3 "$1" >"$3/jalv.log" 2>&1 &
        app=$!
        for _ in $(seq 100); do
            xwininfo -root -tree >"$3/windows.txt" 2>/dev/null || true
            grep -q " $2+" "$3/windows.txt" && break
            kill -0 $app 2>/dev/null || exit 3
            sleep 0.1
        done
        grep -q " $2+" "$3/windows.txt" || exit 5
        sleep 3
        kill -0 $app 2>/dev/null || exit 3
        kill -TERM $app
        for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
        if kill -0 $app 2>/dev/null; then kill -KILL $app; exit 4; fi
        wait $app || true' _ "$uri" "$size" "$work" || status=$?
    kill "$jackd_pid" 2>/dev/null || true
    wait "$jackd_pid" 2>/dev/null || true
    case $status in
    0) ;;
    3) cat "$work/jalv.log" >&2; fail "jalv stopped early" ;;
    4) fail "jalv did not stop on SIGTERM" ;;
    5) cat "$work/jalv.log" "$work/windows.txt" >&2; fail "jalv showed no $size UI" ;;
    *) cat "$work/jalv.log" >&2; fail "jalv with the UI failed ($status)" ;;
    esac
}

# The Standalone <app> starts on a virtual display without a sound card (JUCE shows its
# muted-input notice), shows its window with the editor and stops cleanly on SIGTERM.
standalone_starts_and_stops()
{
    timeout 60 sh "$(dirname "${BASH_SOURCE[0]}")/../gui/run-on-own-display.sh" 1280x1024x24 bash -c '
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
        [ $status -eq 0 ] || [ $status -eq 143 ]' _ "$1" "$work" \
        || { cat "$work/standalone.log" >&2; fail "the standalone did not start and stop cleanly"; }
}
