#pragma once

#include "dsp/filterbank/FadeInDelayLine.h"

#include <algorithm>
#include <array>
#include <cmath>

/** The band levels the band input meters show, each band as far back as its own meter
    delay: the larger magnitude of a band's two channels over the drive, read from the
    band signals the engine already delays for its output. Only the drive's inverse is
    kept per sample here, one float where a line of its own would keep N levels, so a
    block that shows no band meter writes 1 float per sample instead of N, and one that
    does reads the levels from entries the output stage has just touched.

    Reads give exactly what a line of the levels (p × inverse drive, pushed each sample)
    read through its gate would: the same product, formed on the way out instead of on
    the way in, and the same gate, stepped once per read. The signal line passed to
    read() must be the one pushed in step with push(), of the same length.

    resize allocates (prepare only); push, restart and read run on the audio thread and
    never allocate. */
template <int N> class DelayedBandLevels
{
public:
    using BandSignals = std::array<float, (size_t) (2 * N)>;

    /** Keeps the inverse drives in slot signalSlot of sharedPool, which must outlive it. */
    DelayedBandLevels (EngineSignalPool& sharedPool, int signalSlot) noexcept : inverseDrives (sharedPool, signalSlot) {}

    /** The same power-of-two length as the band signal line. */
    void resize (int powerOfTwoLength) { inverseDrives.resize (powerOfTwoLength, 0.0f); }

    /** Closes the gate, as the signal line's restart does; contents stay. */
    void restart() noexcept { inverseDrives.restart(); }

    /** The inverse drive of the sample whose band signals were just pushed. */
    void push (float inverseDrive) noexcept { inverseDrives.push (inverseDrive); }

    int getLength() const noexcept { return inverseDrives.getLength(); }

    /** Band's level d samples behind the newest (0 .. length − 1), through the gate. */
    float read (const FadeInDelayLine<BandSignals>& signals, int band, int d) noexcept
    {
        const float gate = inverseDrives.advanceGate (d);
        const BandSignals& bands = signals.at (d);
        const float level = std::max (std::abs (bands[(size_t) band]), std::abs (bands[(size_t) (N + band)]));
        return gate * (level * inverseDrives.at (d));
    }

private:
    FadeInDelayLine<float> inverseDrives;
};
