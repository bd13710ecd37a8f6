#pragma once

/** What the host hands in, made safe before any engine sees it. */
namespace InputSampleGuard
{
/** The largest magnitude an input sample may have: 2^10, about +60.2 dBFS. Floating-point
    audio keeps headroom above full scale, and a mix bus driven hard into the red or a
    chain of gain stages reaches +20 to +30 dBFS; nothing that is still audio reaches
    +60 dBFS. A sample beyond it is a corrupt value (a stray 1e30 from a broken host or
    file), which any gain stage would turn into a burst that damages speakers and ears.
    The bound also keeps squares and band gains of any sample far from overflow. */
constexpr float maxMagnitude = 1024.0f;

/** One sample as the engines take it in: itself when its magnitude is at most
    maxMagnitude, else silence (NaN, ±infinity and finite values beyond the bound alike).
    One comparison, false for a NaN, and no branch. Any thread. */
inline float sanitised (float x) noexcept
{
    return (x < 0.0f ? -x : x) <= maxMagnitude ? x : 0.0f;
}

/** Audio thread: replaces every sample that is bad input (not a finite number, or beyond
    ±maxMagnitude) by silence, in place, over numSamples samples of each of numChannels
    channels (null channels are skipped). A host that delivers one bad sample would
    otherwise leave it in every filter state, delay line, meter and level accumulator it
    reaches, and the plug-in would put out non-finite or huge values long after it. Samples
    within the bound pass unchanged, bit for bit. Allocates nothing. */
void sanitise (float* const* channels, int numChannels, int numSamples) noexcept;
} // namespace InputSampleGuard
