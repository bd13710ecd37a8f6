// Runs the equaliser engine (26 bands stereo, no Match EQ) over one second of noise in
// 512-sample blocks so that an instruction counter gives a repeatable cost per second of
// audio, free of the timing noise of a shared machine:
//   valgrind --tool=callgrind --toggle-collect='*measuredRun*' tonalis_instruction_count [case] [rate] [block]
// case: "steady" (gains still), "one" (one band gain automated, a new target every block,
// as the engine benchmark moves it), "all" (every band gain automated) or "bands" (gains
// still, band meters shown: every band's own transforms, no sums).
// The engine is prepared and run for a second, past its latency, outside measuredRun. The
// hash printed of the output's bits shows whether a change to the engine kept its output
// bit for bit.

#include "TonalisEngineRig.h"
#include "TonalisGainAutomation.h"
#include "TonalisMeterEntries.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int bands = 26;

struct Run
{
    tonalistest::Rig<28>& rig;
    std::vector<float> gains;
    int moved = 0;
    int blockSize = 512;
    float rate = 48000.0f;
    long block = 0;

    void second (std::vector<std::vector<float>>& io)
    {
        const int length = (int) io[0].size();
        for (int start = 0; start < length; start += blockSize, ++block)
        {
            automateBandGains (rig, gains, moved, block, blockSize, rate);
            std::array<float*, 2> pointers { io[0].data() + start, io[1].data() + start };
            rig.engine->process (pointers.data(), 0, std::min (blockSize, length - start), 2, nullptr, 0);
        }
    }
};

// The one stretch the counter collects.
__attribute__ ((noinline)) void measuredRun (Run& run, std::vector<std::vector<float>>& io)
{
    run.second (io);
}
} // namespace

int main (int argc, char** argv)
{
    const char* which = argc > 1 ? argv[1] : "one";
    const float rate = argc > 2 ? (float) std::atof (argv[2]) : 48000.0f;
    const int blockSize = argc > 3 ? std::max (1, std::atoi (argv[3])) : 512;

    tonalistest::Rig<28> rig (bands, rate, 2, blockSize);
    meterEntriesAsTheProcessorMakesThem (rig, rate);
    rig.state.bandMeterViews.store (std::strcmp (which, "bands") == 0 ? 1 : 0);
    std::vector<float> gains;
    for (int k = 0; k < bands; ++k)
        gains.push_back (k % 2 == 0 ? 1.5f : 0.7f);
    rig.setGains (gains);
    // The processor's ramp: a gain moves by at most 500 per second.
    rig.state.setBandGainStep (500.0f / rate);

    Run run { rig, gains };
    run.moved = std::strcmp (which, "all") == 0 ? bands : std::strcmp (which, "one") == 0 ? 1 : 0;
    run.blockSize = blockSize;
    run.rate = rate;

    const int length = (int) rate;
    std::vector<std::vector<float>> warmUp { tonalistest::whiteNoise (length, 1), tonalistest::whiteNoise (length, 2) };
    run.second (warmUp);
    std::vector<std::vector<float>> io { tonalistest::whiteNoise (length, 3), tonalistest::whiteNoise (length, 4) };
    measuredRun (run, io);
    std::printf ("samples %d\n", length);

    std::uint64_t hash = 14695981039346656037ull;
    for (const auto& channel : io)
        for (const float value : channel)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &value, sizeof (bits));
            hash = (hash ^ bits) * 1099511628211ull;
        }
    std::printf ("output hash %016llx\n", (unsigned long long) hash);
    return 0;
}
