#include "core/processor/InputSampleGuard.h"

namespace InputSampleGuard
{
void sanitise (float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* samples = channels[ch];
        if (samples == nullptr)
            continue;

        // One select per sample and no branch, so the loop runs a vector at a time.
        for (int i = 0; i < numSamples; ++i)
            samples[i] = sanitised (samples[i]);
    }
}
} // namespace InputSampleGuard
