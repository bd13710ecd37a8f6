#!/usr/bin/env sh
# Runs a program on a virtual X display of its own:
#   run-on-own-display.sh <width>x<height>x<depth> <program> [arguments ...]
# The X server picks a free display number and creates it in one step (-displayfd),
# so runs started side by side never share a display, as they can with xvfb-run -a,
# which checks for a free number first and starts the server after. The server is
# stopped when the program ends; the program's exit code is returned.
set -u
screen=$1
shift
number_file=$(mktemp) || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$number_file" ]; then
    echo "run-on-own-display: the X server did not start" >&2
    kill "$xvfb_pid" 2>/dev/null
    rm -f "$number_file"
    exit 1
fi
DISPLAY=":$(cat "$number_file")"
rm -f "$number_file"
export DISPLAY
# In the background so that a stop request (a timeout's) ends the program and the
# server rather than leaving the server behind.
"$@" <&0 &
program_pid=$!
trap 'kill "$program_pid" "$xvfb_pid" 2>/dev/null; exit 143' TERM INT HUP
wait "$program_pid"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit "$status"
