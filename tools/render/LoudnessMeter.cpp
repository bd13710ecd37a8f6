#include "LoudnessMeter.h"

#include <cmath>
#include <limits>
#include <stdexcept>

void LoudnessMeter::Deleter::operator() (ebur128_state* s) const noexcept
{
    ebur128_destroy (&s);
}

// libebur128 meters loudness and sample peaks only: its own true-peak reading
// interpolates with a short Hann-windowed filter that loses up to 1.8 dB of a peak
// made of content near 20 kHz at 48 kHz (and it does not oversample at all from
// 192 kHz), so it reads the sample peak on bright material.
LoudnessMeter::LoudnessMeter (int numChannels, double sampleRate)
    : state (ebur128_init ((unsigned) numChannels, (unsigned long) sampleRate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK)),
      channels (numChannels), truePeak (numChannels)
{
    if (state == nullptr)
        throw std::runtime_error ("cannot meter " + std::to_string (numChannels) + " channels at " + std::to_string (sampleRate)
                                  + " Hz");
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::addBlock (const juce::AudioBuffer<float>& block, int startSample, int numSamples)
{
    jassert (block.getNumChannels() >= channels);
    if (interleaved.size() < (size_t) (numSamples * channels))
        interleaved.resize ((size_t) (numSamples * channels));
    for (int c = 0; c < channels; ++c)
    {
        const auto* source = block.getReadPointer (c, startSample);
        for (int i = 0; i < numSamples; ++i)
            interleaved[(size_t) (i * channels + c)] = source[i];
        truePeak.addSamples (c, source, numSamples);
    }
    ebur128_add_frames_float (state.get(), interleaved.data(), (size_t) numSamples);
}

void LoudnessMeter::finish()
{
    truePeak.finish();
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
    return toDb (truePeak.getPeak());
}
