#pragma once

#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <algorithm>

/** The filter bank's band outputs gathered one block value at a time, band-major, as the
    bank's read did before it went through tiles: the reference the tiled read must match
    bit for bit. read() right after processSample() sees the state that sample's read used. */
template <typename Module> struct ScatteredBankRead
{
    /** The module's sample step without its read, and the module's own tiled read, so a
        benchmark can time both reads over the same streaming. */
    static void advance (Module& module, const float* input) noexcept { module.advanceStreaming (input); }
    static void readTiled (Module& module, float* output) noexcept { module.readBands (output); }

    static void read (const Module& module, float* output) noexcept
    {
        constexpr int C = Module::numLanesMax;
        constexpr int N = Module::numBandsMax;
        const int n = module.fftSize;
        const int mask = n - 1;

        std::fill (output, output + N * C, 0.0f);
        const int lanesInUse = std::clamp (module.numLanesInUse, 0, C);
        const int bands = std::clamp (module.numActiveBands, 0, N);
        for (int j = 0; j < 2; ++j)
        {
            const int position = (module.ringIndex + n + (j - 1) * module.hopSize) & mask;
            const int slot = module.frameBlockSlot[j];
            const int limit = std::min (bands, module.blockSlots.validBands[(std::size_t) slot]);
            const auto readPosition = (std::size_t) ((position + 1) & mask);
            for (int c = 0; c < lanesInUse; ++c)
                for (int k = 0; k < limit; ++k)
                    output[k * C + c] += module.bandBlocks[Module::blockIndex (c, slot, k)][readPosition];
        }
        if (module.outputGain != 1.0f)
            for (int i = 0; i < bands * C; ++i)
                output[i] *= module.outputGain;
    }
};
