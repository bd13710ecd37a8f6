#!/usr/bin/env sh
# Runs a program on an X display: the one the CI script started
# (ORVANE_TEST_DISPLAY), else a virtual one of its own. Never the user's desktop or
# whatever DISPLAY names: that server is someone else's, who may stop it mid-run.
# ORVANE_TEST_PRELOAD, when set, is preloaded into the program alone (not into ctest,
# this script or the X server), e.g. to keep a GL driver loaded for leak checks.
if [ -n "${ORVANE_TEST_PRELOAD:-}" ]; then
    set -- env LD_PRELOAD="$ORVANE_TEST_PRELOAD" "$@"
fi
if [ -n "${ORVANE_TEST_DISPLAY:-}" ]; then
    DISPLAY="$ORVANE_TEST_DISPLAY" exec "$@"
fi
exec sh "$(dirname "$0")/run-on-own-display.sh" 1280x1024x24 "$@"
