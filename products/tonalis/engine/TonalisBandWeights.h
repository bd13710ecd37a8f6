#pragma once

/** Mel-width share of each band for the automatic output level.

    With m_k = ln (1 + c_k / 700) and M = ln (1 + 20000 / 700), band k owns the mel axis
    from the midpoint with its lower neighbour to the midpoint with its upper one, the
    lowest band down to 0 Hz and the highest up to 20 kHz, so the numBands weights sum to 1.
    Writes weights[0 … numWritten − 1]: entries at or above numBands get 0. Any thread;
    centres must be non-decreasing. */
void computeTonalisBandWeights (const float* centres, int numBands, float* weights, int numWritten) noexcept;
