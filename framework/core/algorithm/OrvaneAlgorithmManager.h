#pragma once

#include "core/algorithm/OrvaneAlgorithm.h"

#include <vector>

/** Runs the current engine of a product and switches between engines.

    An immediate switch swaps at once. Any other switch fades the output from 1
    toward -0.1 by a fixed step per sample (applied clamped at 0), swaps in and
    resets the new engine at the end of the block in which the gain fell below 0,
    and fades back up to 1. The step is 100 / 48000 per sample at every sample
    rate unless prepare() is called, so a fade-out lasts 480 samples.

    The manager does not own the engines; they belong to the product, which must
    keep them alive for as long as the manager.
*/
class OrvaneAlgorithmManager
{
public:
    /** The step of the fade gain per sample when prepare() has not been called. */
    static constexpr float defaultStep = 100.0f / 48000.0f;

    /** The gain a fade-out aims at: slightly below silence, so that the swap
        happens once the output is silent. */
    static constexpr float fadeOutTarget = -0.1f;

    /** How long the current engine keeps playing while a pending engine gets ready
        before the fade starts anyway (the pending engine then readies itself in its
        first block). */
    static constexpr int maxReadyWaitSamples = 24000;

    /** @param engines  every engine of the product, in the order of their band
                        counts; must not be empty and must not hold null.
        @param initial  the engine to start with; the first engine when null. */
    explicit OrvaneAlgorithmManager (std::vector<OrvaneAlgorithm*> engines, OrvaneAlgorithm* initial = nullptr);

    virtual ~OrvaneAlgorithmManager() = default;

    /** Audio thread (the per-block update). Requests the engine to run.
        A null engine is ignored. Immediate: the engine becomes current at once and
        any fade stops where it is. Otherwise the current engine is ignored and any
        other engine is faded to (replacing an engine still pending). The new
        pending engine is asked to prepareToSwapIn(); the fade-out starts with the
        first block in which it isReadyToSwapIn(), or after maxReadyWaitSamples
        whatever it says, so the output is never muted for a design. */
    virtual void setAlgorithm (OrvaneAlgorithm* engine, bool immediate) noexcept;

    /** Sets the fade step to 100 / sampleRate per sample. The products do not
        call it: their fades last 480 samples at every rate. */
    virtual void prepare (float sampleRate) noexcept;

    /** Preparation thread: calls prepareToPlay() on every engine, in list order. */
    virtual void prepareAll (float sampleRate);

    /** The current engine's latency in samples. */
    virtual int getLatencySamples() const;

    /** Audio thread: runs the current engine over the block and applies any fade. */
    virtual void process (float** channels, int startSample, int numSamples, int numChannels, float** sidechain,
                          int numSidechainChannels) noexcept;

    /** True while fading out toward a pending engine (false while it gets ready and
        during the fade-in). */
    virtual bool isSwitching() const noexcept;

    /** The engine in the list that holds numBands bands: index (numBands - 1) / 4,
        clamped to the list. */
    OrvaneAlgorithm* getAlgorithmForBandCount (int numBands) const noexcept;

    OrvaneAlgorithm* getCurrentAlgorithm() const noexcept { return current; }
    OrvaneAlgorithm* getPendingAlgorithm() const noexcept { return pending; }
    const std::vector<OrvaneAlgorithm*>& getAlgorithms() const noexcept { return algorithms; }
    float getGain() const noexcept { return gain; }
    float getStep() const noexcept { return step; }
    bool isFadingIn() const noexcept { return fadingIn; }

private:
    void startFadeOutWhenReady (int numSamples) noexcept;

    bool fadingOut = false;
    bool fadingIn = false;
    bool waitingForReady = false;
    int waitedSamples = 0;
    OrvaneAlgorithm* current = nullptr;
    OrvaneAlgorithm* pending = nullptr;
    float targetGain = 1.0f;
    float gain = 1.0f;
    float step = defaultStep;
    std::vector<OrvaneAlgorithm*> algorithms;
};
