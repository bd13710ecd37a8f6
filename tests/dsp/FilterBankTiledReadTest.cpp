#include "dsp/filterbank/FilterBankModuleDSP.h"

#include "DspTestHelpers.h"
#include "FilterBankTestSupport.h"
#include "ScatteredBankRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<float> evenCentres (int count)
{
    std::vector<float> centres;
    for (int k = 0; k < count; ++k)
        centres.push_back ((float) k * 20000.0f / (float) count);
    return centres;
}

/** Runs a module through every road that changes what its read gives (start-up, band
    count changes with their fades, centre changes, lanes switched off and on, jobs on
    fewer lanes, resets) and describes the first output that differs in any bit from the
    one-by-one read (empty when none does); odd samples check the lane-major output. */
template <int C, int N> std::string firstDifference (int fftSize)
{
    FilterBankModuleDSP<C, N> module (fftSize);
    dsptest::installLayout (module, evenCentres (N));
    const auto signal = dsptest::testSignal (1 << 14, 11);
    const int latency = dsptest::latencyOf (module);

    float out[C * N], expected[C * N], laneMajor[C * N];
    float in[C];
    const int length = 14 * latency;
    for (int t = 0; t < length; ++t)
    {
        const int phase = t / latency;
        if (t % latency == 0)
        {
            if (phase == 3 || phase == 7)
            {
                module.numBands = phase == 3 ? std::max (N / 2, 1) : N;
                module.applyParameterChanges();
            }
            if (phase == 5)
            {
                module.bandCentres[0].current = 300.0f;
                module.applyParameterChanges();
            }
            if (phase == 9)
                module.restartStreaming();
            if (phase == 11)
                module.clearState();
        }
        // A reset in the middle of a tile, and lanes switched off for a while.
        if (t == 10 * latency + 5)
            module.restartStreaming();
        module.numLanesInUse = phase == 4 ? C - 1 : C;
        module.numLanes = phase == 6 ? std::max (C - 1, 1) : C;

        for (int c = 0; c < C; ++c)
            in[c] = (c % 2 == 0 ? 1.0f : -0.5f) * signal[(std::size_t) ((t + 97 * c) % (int) signal.size())];

        if (t % 2 == 0)
        {
            module.processSample (in, out);
        }
        else
        {
            module.processSampleLaneMajor (in, laneMajor);
            for (int k = 0; k < N; ++k)
                for (int c = 0; c < C; ++c)
                    out[k * C + c] = laneMajor[c * N + k];
        }
        ScatteredBankRead<FilterBankModuleDSP<C, N>>::read (module, expected);

        for (int i = 0; i < C * N; ++i)
            if (std::memcmp (&out[i], &expected[i], sizeof (float)) != 0)
            {
                std::ostringstream text;
                text << std::setprecision (9) << "sample " << t << " band " << i / C << " lane " << i % C << ": " << out[i]
                     << " instead of " << expected[i];
                return text.str();
            }
    }
    return {};
}
} // namespace

TEST (FilterBankTiledRead, GivesTheBlockValuesBitForBitThroughFadesBandChangesAndResets)
{
    EXPECT_EQ ((firstDifference<2, 28> (2048)), "") << "two lanes, 28 bands";
    EXPECT_EQ ((firstDifference<2, 8> (512)), "") << "two lanes, eight bands";
    EXPECT_EQ ((firstDifference<2, 5> (256)), "") << "columns across the lane edge and a padded tile";
    EXPECT_EQ ((firstDifference<1, 4> (64)), "") << "one lane, half a tile, smallest frame";
    EXPECT_EQ ((firstDifference<4, 3> (128)), "") << "four lanes";
}
