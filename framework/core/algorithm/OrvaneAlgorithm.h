#pragma once

/** One signal-processing engine of a product, such as the limiter for a given
    filter-bank size. A product holds one engine per bank size and lets an
    OrvaneAlgorithmManager choose and switch between them.

    Lifecycle: prepareToPlay() / prepare() off the audio thread (they may
    allocate), then process() and reset() on the audio thread (they must not
    allocate, lock or wait).
*/
class OrvaneAlgorithm
{
public:
    virtual ~OrvaneAlgorithm() = default;

    /** Prepares for the given sample rate (Hz). Host's preparation thread. */
    virtual void prepareToPlay (float sampleRate) { prepare (sampleRate); }

    /** Sizes and clears the engine's buffers for the sample rate (Hz). May allocate. */
    virtual void prepare (float sampleRate) = 0;

    /** Audio thread: processes the samples [startSample, startSample + numSamples)
        of the numChannels channels in place. The sidechain pointers may be null
        when numSidechainChannels is 0. */
    virtual void process (float** channels, int startSample, int numSamples, int numChannels, float** sidechain,
                          int numSidechainChannels) noexcept = 0;

    /** The engine's latency in samples at the prepared rate. */
    virtual int getLatencySamples() const = 0;

    /** Gives back what prepare() took; engines that keep their buffers need not override it. */
    virtual void releaseResources() {}

    /** Audio thread: clears the signal state (delay lines, filter states,
        envelopes), keeping the prepared sizes. Must not allocate. */
    virtual void reset() noexcept = 0;

    /** Audio thread: the manager is about to switch to this engine. An engine that
        must design something for the settings it takes over (filter kernels) hands
        those settings over here, to be designed off the audio thread; it must not
        design, allocate or lock here. */
    virtual void prepareToSwapIn() noexcept {}

    /** Audio thread: whether everything prepareToSwapIn() asked for is ready, so that
        the engine can start from it at once after its reset(). The manager keeps the
        current engine playing until then. */
    virtual bool isReadyToSwapIn() const noexcept { return true; }
};
