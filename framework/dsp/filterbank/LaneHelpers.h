#pragma once

/** Per-band lane arrays: N floats, one lane per band, 16-byte aligned, N a multiple of 4.
    Everything here is plain arithmetic for the audio thread: no allocation, no locks. */

#include "BandBallistics.h"
#include "FastExp2.h"
#include "SelectPerBand.h"
