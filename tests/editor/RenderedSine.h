#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

/** Renders 200 blocks of 512 samples of a 440 Hz stereo sine at 48 kHz through the
    processor; returns the RMS of the second half of the left channel in dB, and its
    peak sample (dB) in peakDb. The processor is prepared for 48 kHz and 512 samples. */
inline float renderedSineLevelDb (juce::AudioProcessor& p, float amplitude, float* peakDb = nullptr)
{
    float peak = 0.0f;
    constexpr int block = 512, blocks = 200;
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    double phase = 0.0, sum = 0.0;
    int counted = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto v = amplitude * static_cast<float> (std::sin (phase));
            phase += 2.0 * juce::MathConstants<double>::pi * 440.0 / 48000.0;
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        p.processBlock (buffer, midi);
        if (b >= blocks / 2)
            for (int i = 0; i < block; ++i)
            {
                sum += static_cast<double> (buffer.getSample (0, i)) * buffer.getSample (0, i);
                peak = std::max (peak, std::abs (buffer.getSample (0, i)));
                ++counted;
            }
    }
    if (peakDb != nullptr)
        *peakDb = juce::Decibels::gainToDecibels (peak);
    return juce::Decibels::gainToDecibels (static_cast<float> (std::sqrt (sum / counted)));
}
