#!/usr/bin/env bash
# Runs a host stress command, and once more if it died of a signal.
#   bash tools/hosting/retry-once-on-crash.sh <command> [arguments ...]
# JUCE 7.0.5's own hosting leaves unguarded calls queued (its X embedding's after each
# resize of an editor's window, its VST3 restart requests'): the stress host lets them
# run before it frees what they point at, and this retry stays as a guard against any
# such race of JUCE's not yet known. A crash that comes back on the second run is ours;
# an exit with a failure code (a check that failed) is never run again.
set -uo pipefail
"$@"
status=$?
if [ "$status" -gt 128 ] && [ "$status" -ne 255 ]; then
    echo "retry-once-on-crash: the run died with signal $((status - 128)); running it once more" >&2
    "$@"
    status=$?
fi
exit "$status"
