/*
 * Replaces unusable samples by silence block by block while counting them by kind, then words the
 * totals for the user. The counts and the first position build up across calls to silence(), so
 * describe() belongs after the last block.
 */
#include "BadInputSamples.h"

#include "core/processor/InputSampleGuard.h"

#include <cmath>

void BadInputSamples::silence (juce::AudioBuffer<float>& block, int numChannels, int numSamples, juce::int64 blockStart) noexcept
{
    // Frames run outside and channels inside, so the first hit is the earliest in time and, within
    // one frame, the lowest channel.
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < numChannels; ++c)
        {
            const float x = block.getSample (c, i);
            // NaN equals nothing, itself included, so it can never pass this test.
            if (InputSampleGuard::sanitised (x) == x)
                continue;
            (std::isnan (x) ? notANumber : std::isinf (x) ? infinite : huge) += 1;
            // Negative means none found yet; later blocks leave the first position alone. With
            // blockStart 512 and i 3, it becomes 515.
            if (firstFrame < 0)
            {
                firstFrame = blockStart + i;
                firstChannel = c;
            }
            block.setSample (c, i, 0.0f);
        }
}

juce::String BadInputSamples::describe (const juce::String& fileName, double sampleRate) const
{
    const auto count = getCount();
    if (count == 0)
        return {};
    juce::StringArray kinds;
    if (infinite > 0)
        kinds.add (juce::String (infinite) + " infinite");
    if (notANumber > 0)
        kinds.add (juce::String (notANumber) + " NaN (not a number)");
    if (huge > 0)
        kinds.add (juce::String (huge) + " beyond +/-" + juce::String ((int) InputSampleGuard::maxMagnitude) + " (+"
                   + juce::String (20.0 * std::log10 ((double) InputSampleGuard::maxMagnitude), 1) + " dBFS)");
    return fileName + " holds " + juce::String (count) + (count == 1 ? " sample" : " samples") + " that "
           + (count == 1 ? "is" : "are") + " not audio (" + kinds.joinIntoString (", ") + "), the first at "
           + describeSamplePosition (firstFrame, firstChannel, sampleRate)
           + ": rendered as silence (0) in their place, and left out of the input's figures";
}

// Frame 72000 on channel index 1 at 48000 Hz gives "1.500000 s (frame 72000, channel 2)". The rate
// is a divisor and must be above zero.
juce::String describeSamplePosition (juce::int64 frame, int channel, double sampleRate)
{
    return juce::String ((double) frame / sampleRate, 6) + " s (frame " + juce::String (frame) + ", channel "
           + juce::String (channel + 1) + ")";
}
