#!/usr/bin/env sh
# Runs a program on an X display: the one the CI script started
# (ORVANE_TEST_DISPLAY), the user's (DISPLAY), or a virtual one of its own.
if [ -n "${ORVANE_TEST_DISPLAY:-}" ]; then
    DISPLAY="$ORVANE_TEST_DISPLAY" exec "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
