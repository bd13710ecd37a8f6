#pragma once

#include <vector>

/** The anti-imaging and anti-aliasing filter of a rate change by `factor`: a linear-phase
    low-pass of 2 × halfSpan × factor + 1 taps at the higher rate (halfSpan counted in
    lower-rate samples), a Kaiser-windowed sinc whose stop band begins at half the lower rate
    with stopbandDb of attenuation, so that nothing above that half folds back or images
    into the lower band. The pass band ends one transition width (about
    (stopbandDb − 8) / (7.2 × halfSpan) of the lower rate) below it. The taps sum to 1.

    Computed in double precision; allocates, so it belongs to construction. */
std::vector<double> designResamplingLowPass (int factor, int halfSpan, double stopbandDb);
