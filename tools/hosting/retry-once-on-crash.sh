#!/usr/bin/env bash
# Runs a host stress command, and once more if it died of a signal.
#   bash tools/hosting/retry-once-on-crash.sh <command> [arguments ...]
# JUCE 7.0.5's own X embedding on the host side can run a queued call on its freed
# component when a host closes an editor with the window's messages still queued,
# whatever the plug-in does. A crash that comes back on the second run is ours; an
# exit with a failure code (a check that failed) is never run again.
set -uo pipefail
"$@"
status=$?
if [ "$status" -gt 128 ] && [ "$status" -ne 255 ]; then
    echo "retry-once-on-crash: the run died with signal $((status - 128)); running it once more" >&2
    "$@"
    status=$?
fi
exit "$status"
