#pragma once

#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <vector>

namespace dsptest
{
template <int C, int N> int latencyOf (const FilterBankModuleDSP<C, N>& module)
{
    return module.fftSize + module.kernelCentre + module.hopSize - 1;
}

/** Installs a layout at once through the reset road (clearState, then a change request),
    which switches kernels without a fade. */
template <int C, int N> void installLayout (FilterBankModuleDSP<C, N>& module, const std::vector<float>& centres)
{
    module.clearState();
    module.numBands = (int) centres.size();
    for (std::size_t k = 0; k < centres.size() && k < (std::size_t) N; ++k)
        module.bandCentres[k].current = centres[k];
    module.changeRequested = true;
}

/** Per call, the sum over the active bands of lane 0. */
template <int C, int N> std::vector<float> bandSums (FilterBankModuleDSP<C, N>& module, const std::vector<float>& input)
{
    std::vector<float> sums;
    sums.reserve (input.size());
    float in[C] {};
    float out[N * C];
    for (float x : input)
    {
        for (int c = 0; c < C; ++c)
            in[c] = x;
        module.processSample (in, out);
        float sum = 0.0f;
        for (int k = 0; k < N; ++k)
            sum += out[k * C];
        sums.push_back (sum);
    }
    return sums;
}
} // namespace dsptest
