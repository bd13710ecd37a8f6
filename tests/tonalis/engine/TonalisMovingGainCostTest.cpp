// While band gains are automated, the engine keeps its transforms to what the moving bands
// need: one band automated costs a small part of every band's own blocks, and every band
// automated never costs more than them.
#include <gtest/gtest.h>

#include "TonalisEngineRig.h"

#include <cmath>

using namespace tonalistest;

namespace
{
constexpr int bands = 26;

/** Inverse transforms of the main bank over the second after a second of warm-up, 26 bands
    stereo at 48 kHz in blocks of 512, with `moved` band gains given a new target in every
    block (a slow sine, ±6 dB, as a host's automation lane), band meters shown or not. */
std::uint64_t transformsPerSecond (int moved, bool metersShown)
{
    constexpr float rate = 48000.0f;
    constexpr int blockSize = 512;
    Rig<28> rig (bands, rate, 2, blockSize);
    rig.state.bandMeterViews.store (metersShown ? 1 : 0);
    std::vector<float> gains;
    for (int k = 0; k < bands; ++k)
        gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
    rig.setGains (gains);
    rig.state.setBandGainStep (500.0f / rate);

    std::vector<std::vector<float>> io { whiteNoise ((int) rate, 1), whiteNoise ((int) rate, 2) };
    long block = 0;
    const auto second = [&] {
        for (int start = 0; start < (int) rate; start += blockSize, ++block)
        {
            const float lift = std::pow (2.0f, std::sin (3.14159265f * (float) (block * blockSize) / rate));
            for (int k = 0; k < moved; ++k)
            {
                const auto band = (std::size_t) (moved == 1 ? bands / 2 : k);
                rig.state.bandGain[band].target = gains[band] * lift;
            }
            std::array<float*, 2> pointers { io[0].data() + start, io[1].data() + start };
            rig.engine->process (pointers.data(), 0, std::min (blockSize, (int) rate - start), 2, nullptr, 0);
        }
    };
    second();
    const auto before = rig.engine->mainBankTransformCount();
    second();
    return rig.engine->mainBankTransformCount() - before;
}

TEST (TonalisMovingGainCost, OneAutomatedGainCostsAFewBandsAndEveryGainNoMoreThanEveryBand)
{
    // Meters shown: every band has blocks of its own all along, whatever the gains do.
    const auto everyBand = transformsPerSecond (0, true);
    const auto still = transformsPerSecond (0, false);
    const auto oneMoving = transformsPerSecond (1, false);
    const auto allMoving = transformsPerSecond (bands, false);

    EXPECT_GT (everyBand, 0u);
    // The sum alone: one transform per lane and frame, against one per pair of bands.
    EXPECT_LT (10 * still, everyBand);
    EXPECT_LT (4 * oneMoving, everyBand);
    // The moving band's blocks of both lanes come from one paired transform per frame: half
    // of the sum's one per lane (a transform per lane would cost as much as the sum).
    EXPECT_LT (4 * (oneMoving - still), 3 * still);
    EXPECT_LE (allMoving, everyBand);
}
} // namespace
