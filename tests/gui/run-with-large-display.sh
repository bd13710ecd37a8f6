#!/usr/bin/env sh
# Runs a program on a virtual display of its own that holds the largest editors at
# scale 2 (2000 x 1504 and the window frame), whatever display the caller has.
exec env -u DISPLAY -u ORVANE_TEST_DISPLAY sh "$(dirname "$0")/run-on-own-display.sh" 2600x2000x24 "$@"
