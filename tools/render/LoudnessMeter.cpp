#include "LoudnessMeter.h"

#include <ebur128.h>

#include <cmath>
#include <limits>

void LoudnessMeter::Deleter::operator() (ebur128_state* s) const noexcept
{
    ebur128_destroy (&s);
}

LoudnessMeter::LoudnessMeter (int numChannels, double sampleRate)
    : state (ebur128_init ((unsigned) numChannels, (unsigned long) sampleRate,
                           EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK)),
      channels (numChannels)
{
    if (state == nullptr)
        throw std::runtime_error ("cannot create the loudness meter");
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::addBlock (const juce::AudioBuffer<float>& block, int numSamples)
{
    interleaved.resize ((size_t) (numSamples * channels));
    for (int c = 0; c < channels; ++c)
    {
        const auto* source = block.getReadPointer (std::min (c, block.getNumChannels() - 1));
        for (int i = 0; i < numSamples; ++i)
            interleaved[(size_t) (i * channels + c)] = source[i];
    }
    ebur128_add_frames_float (state.get(), interleaved.data(), (size_t) numSamples);
}

double LoudnessMeter::getIntegratedLoudness() const
{
    double lufs = -std::numeric_limits<double>::infinity();
    ebur128_loudness_global (state.get(), &lufs);
    return lufs;
}

namespace
{
double toDb (double gain)
{
    return gain > 0.0 ? 20.0 * std::log10 (gain) : -std::numeric_limits<double>::infinity();
}
} // namespace

double LoudnessMeter::getSamplePeakDb() const
{
    double highest = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        double peak = 0.0;
        ebur128_sample_peak (state.get(), (unsigned) c, &peak);
        highest = std::max (highest, peak);
    }
    return toDb (highest);
}

double LoudnessMeter::getTruePeakDb() const
{
    double highest = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        double peak = 0.0;
        ebur128_true_peak (state.get(), (unsigned) c, &peak);
        highest = std::max (highest, peak);
    }
    return toDb (highest);
}
