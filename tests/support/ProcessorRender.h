#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

/** Renders a mono signal through a prepared stereo processor in blocks of blockSize (the
    last one shorter), the signal on both channels; returns channel 0 of the output. */
inline std::vector<float> renderThrough (juce::AudioProcessor& p, const std::vector<float>& input, int blockSize)
{
    std::vector<float> output (input.size());
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, input.size() - start);
        buffer.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.data() + start, n, buffer.getWritePointer (c));
        p.processBlock (buffer, midi);
        std::copy_n (buffer.getReadPointer (0), n, output.data() + start);
    }
    return output;
}
