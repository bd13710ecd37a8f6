#pragma once

/** Band weights shaped by a tree of numBands − 1 Linkwitz–Riley crossovers, one between each
    pair of neighbouring working centres (at their midpoint). crossoverType 2, 3 and 4 select
    orders 4, 6 and 8; any other value order 2. Only each band's magnitude is written, times
    scale, into the real slots of bins 0 … numBins − 1 of its zeroed design spectrum (ordered
    packed layout); the top band also gets scale at Nyquist. Weights are always finite.
    Allocates nothing. */
void designCrossoverBands (int crossoverType, double sampleRate, const float* workingCentres, int numBands, float* const* spectra,
                           int numBins, float scale) noexcept;
