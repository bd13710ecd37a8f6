#pragma once

/** What the host hands in, made safe before any engine sees it. */
namespace InputSampleGuard
{
/** The largest magnitude an input sample keeps: 2^16, about +96 dBFS. Far above any
    audio level, and low enough that squares and band gains of it stay finite. */
constexpr float maxMagnitude = 65536.0f;

/** Audio thread: replaces every sample that is not a finite number (NaN, ±infinity)
    by silence and holds finite ones within ±maxMagnitude, in place, over numSamples
    samples of each of numChannels channels (null channels are skipped). A host that
    delivers one bad sample would otherwise leave it in every filter state, delay line,
    meter and level accumulator it reaches, and the plug-in would put out non-finite
    values long after it. Finite samples within the bound pass unchanged, bit for bit.
    Allocates nothing. */
void sanitise (float* const* channels, int numChannels, int numSamples) noexcept;
} // namespace InputSampleGuard
