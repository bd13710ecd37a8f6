#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/** The Match EQ's 50 ms ticks counted in samples of audio, on a grid that starts at the
    preparation: a tick falls at every whole multiple of tickLength samples since then.

    In realtime playback the message thread's timer writes the match result; a render
    runs faster or slower than that timer, so there the write-back happens at these
    points of the audio instead, and the same input gives the same output whatever the
    speed or the host's block size. The grid does not move with the match switch, just
    as the timer does not restart when the switch changes.

    prepare with audio stopped; the rest on the audio thread. Allocates nothing. */
class MatchTickClock
{
public:
    static constexpr double tickSeconds = 0.05;

    /** Sets the tick length for the rate (at least one sample) and moves to a tick. */
    void prepare (double sampleRate) noexcept
    {
        tickLength = std::max<int64_t> (1, (int64_t) std::llround (sampleRate * tickSeconds));
        position = 0;
    }

    /** True when the next sample to process is the first one of a tick. */
    bool isAtTick() const noexcept { return position == 0; }

    /** Samples from here to the next tick: 1 … tickLength. */
    int samplesToNextTick() const noexcept { return (int) (tickLength - position); }

    /** Moves on by samples (0 or more) of processed audio. */
    void advance (int samples) noexcept { position = (position + std::max (samples, 0)) % tickLength; }

    int getTickLength() const noexcept { return (int) tickLength; }

private:
    int64_t tickLength = 2400;
    int64_t position = 0;
};
