#pragma once

// FilterBankModuleDSP's definitions of its layout and kernel design: the requested layout taken
// over, kernels designed or taken from the cache and handed to the audio thread, the centres
// taken over and the fade between kernel sets. Included by FilterBankModuleDSP.h only, after the
// class, which declares every member defined here.

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::applyParameterChanges()
{
    bool changed = false;

    const int count = numBands.load();
    if (count != previousNumBands.load())
    {
        fadingOut.store (true);
        previousNumBands.store (count);
        changed = true;
    }

    changed = takeOverCentres() || changed;

    if (forceUpdate.exchange (false) || changed)
        updateFilters();
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::updateFilters()
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (! prepared.load())
        return;

    const int designed = takeRequestedLayout();
    const auto key = requestedLayoutKey (designed);
    kernels.holdShared (BandKernelCache::obtain (key, N, (std::size_t) fftSize + 2, (std::size_t) bridge.capacity(),
                                                 [this, designed] (BandKernelSet& set) { designKernels (set, designed); }));
    handOverDesign (key, designed);
}

template <int C, int N, bool unusedVariant>
inline bool FilterBankModuleDSP<C, N, unusedVariant>::installPendingKernels (int& takenNumBands, int& takenJobPeriod) noexcept
{
    return kernels.takePending (takenNumBands, takenJobPeriod);
}

template <int C, int N, bool unusedVariant> inline bool FilterBankModuleDSP<C, N, unusedVariant>::swapKernelBuffers() noexcept
{
    int bands = 0, period = 0;
    if (! installPendingKernels (bands, period))
        return false;
    numActiveBands = bands;
    jobPeriod = period;
    // Summed frames from now on weight with the kernels just taken.
    summedWeightsStale = true;
    dropWeightsAhead();
    return true;
}

template <int C, int N, bool unusedVariant>
inline int FilterBankModuleDSP<C, N, unusedVariant>::validFftSize (int requested) noexcept
{
    int n = 64;
    while (n < requested && n < (1 << 24))
        n <<= 1;
    return n;
}

/** Fixes the layout a design is made for (the previous centres as a running maximum,
    the previous band count) into workingCentres and numDesignedBands; returns the
    count. Under `mutex`. */
template <int C, int N, bool unusedVariant> inline int FilterBankModuleDSP<C, N, unusedVariant>::takeRequestedLayout() noexcept
{
    const int designed = crossoverMode == 1 ? N : std::clamp (previousNumBands.load(), 1, N);
    numDesignedBands = designed;

    float running = 0.0f;
    for (int k = 0; k < designed; ++k)
    {
        running = std::max (running, bandCentres[(std::size_t) k].previous.load());
        workingCentres[(std::size_t) k] = running;
    }
    return designed;
}

/** Everything the kernels of the layout in workingCentres depend on. */
template <int C, int N, bool unusedVariant>
inline BandKernelKey FilterBankModuleDSP<C, N, unusedVariant>::requestedLayoutKey (int designed) const noexcept
{
    BandKernelKey key;
    key.add ((std::uint32_t) N);
    key.add ((std::uint32_t) designer.frameLength());
    key.add ((std::uint32_t) bridge.capacity());
    key.add (sampleRate);
    key.add ((std::uint32_t) crossoverMode);
    key.add ((std::uint32_t) (crossoverMode == 1 ? crossoverType : 0));
    key.add ((std::uint32_t) designed);
    for (int k = 0; k < designed; ++k)
        key.add (workingCentres[(std::size_t) k]);
    return key;
}

/** Designs the kernels of the first `designed` bands of workingCentres into set (every
    band's spectrum and head written, the bands above `designed` zero), with the bank's
    plan and designer. Allocates nothing. Under `mutex`. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::designKernels (BandKernelSet& set, int designed) noexcept
{
    designer.design (set, N, workingCentres.data(), designed, crossoverMode, crossoverType, sampleRate, *fftPlan);
}

/** Hands the set at designSet (designed for key, `designed` bands) to the streaming as
    the pending set, and takes the index the hand-over slot held for the next design.
    Under `mutex`. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::handOverDesign (const BandKernelKey& key, int designed) noexcept
{
    pendingNumBands = designed;
    pendingJobPeriod = BandWeightDesign::jobPeriod (fftSize, C, designed, bandsPerJob);
    kernels.publish (key, pendingNumBands, pendingJobPeriod);
}

/** The change-request step's design, on the audio thread: a set already made for the
    requested layout (pending, or active with nothing pending) is kept as it is, which
    is what an owner's reset with an unchanged layout asks for; otherwise the layout is
    designed into the bank's own storage, since the audio thread neither locks the
    cache nor allocates. Leaves the pending set for swapKernelBuffers(). Takes `mutex`
    as updateFilters() does; lets go of no shared set. */
template <int C, int N, bool unusedVariant>
inline void FilterBankModuleDSP<C, N, unusedVariant>::designRequestedLayoutHere() noexcept
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (! prepared.load())
        return;

    const int designed = takeRequestedLayout();
    const auto key = requestedLayoutKey (designed);
    if (kernels.holdsLayout (key))
    {
        pendingNumBands = designed;
        pendingJobPeriod = BandWeightDesign::jobPeriod (fftSize, C, designed, bandsPerJob);
        return;
    }

    // The bank's own storage may be what the active set reads: the audio thread is its
    // only reader and switches to the new contents at once.
    designKernels (kernels.own(), designed);
    kernels.useOwnKernels();
    handOverDesign (key, designed);
}

/** Copies every current centre that differs from its previous value, for the bands
    below the previous count; a centre that is not a number counts as unchanged. */
template <int C, int N, bool unusedVariant> inline bool FilterBankModuleDSP<C, N, unusedVariant>::takeOverCentres() noexcept
{
    bool changed = false;
    const int count = std::clamp (previousNumBands.load(), 0, N);
    for (int k = 0; k < count; ++k)
    {
        auto& centre = bandCentres[(std::size_t) k];
        const float current = centre.current.load();
        if (! std::isnan (current) && current != centre.previous.load())
        {
            centre.previous.store (current);
            changed = true;
        }
    }
    return changed;
}

template <int C, int N, bool unusedVariant> inline void FilterBankModuleDSP<C, N, unusedVariant>::stepFade() noexcept
{
    const bool out = fadingOut.load();
    const bool in = ! out && fadingIn.load();
    if (! out && ! in)
        return;

    const float latency = (float) (kernelCentre + (fftSize - 1) + hopSize);
    const float step = (out ? -2.0f : 2.0f) / latency;
    fadePosition = std::clamp (fadePosition + step, -1.0f, 1.0f);
    outputGain = std::max (fadePosition, 0.0f);

    if (out && fadePosition <= -0.9999f)
        fadingOut.store (false);
    else if (in && fadePosition >= 0.9999f)
        fadingIn.store (false);
}
