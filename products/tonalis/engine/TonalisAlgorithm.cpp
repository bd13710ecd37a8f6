#include "TonalisAlgorithm.h"

#include "TonalisBandWeights.h"

#include "dsp/filterbank/BitCount.h"
#include "dsp/filterbank/LaneCount.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace
{
constexpr float smallestNormal = 1.1754944e-38f;

float rootOf (float x) noexcept
{
    return x < smallestNormal ? 0.0f : std::sqrt (x);
}

int fftSizeFor (float sampleRate) noexcept
{
    return sampleRate >= 100000.0f ? 8192 : sampleRate >= 50000.0f ? 4096 : 2048;
}

template <int L> void setBallistics (BandBallistics<L>& b, float sampleRate, float attack, float release) noexcept
{
    b.sampleRate = sampleRate;
    b.setAttackTime (attack);
    b.setReleaseTime (release);
}
} // namespace

template <int N> TonalisAlgorithm<N>::TonalisAlgorithm (TonalisSharedState& state) : sharedState (state)
{
    bandLaneMask.fill (1.0f);
    sharedState.modules.push_back (&mainFilterBank);
    sharedState.modules.push_back (&sidechainFilterBank);
    prepare (48000.0f);
}

template <int N> void TonalisAlgorithm<N>::prepare (float sampleRate)
{
    const int fftSize = fftSizeFor (sampleRate);
    const int channels = sharedState.numChannels;
    const bool channelsHeld = channels >= 1 && channels <= lanes;
    // Signal buffers only for the lanes the bus layout can feed.
    mainFilterBank.prepare (fftSize, sampleRate, channelsHeld ? channels : lanes);
    mainFilterBank.setHostBlockSize (sharedState.maxBlockSize);
    // Gain moves are asked for first (see stepRampsOfBandsFreeToMove()); the bank starts
    // again with no gain held.
    mainFilterBank.setGainMovesPaced (true);
    heldBands = 0;
    // Two frame lengths: longer than the steps of automation in host blocks of up to twice
    // the frame length, so an automated band stays out of the sums between them.
    movingHold.prepare (2 * fftSize);
    sidechainFilterBank.prepare (fftSize, sampleRate);

    // The dry ring must reach back latencySamples = L − 1 frames, L = 1.75 × fftSize.
    latencySamples = mainFilterBank.getLatencySamples();
    const int length = latencySamples + 1;
    int ringSize = 1;
    while (ringSize < length)
        ringSize <<= 1;
    summedStore.prepare (mainFilterBank.summedStorageFloats());
    dryRing.prepare ((std::size_t) ringSize * lanes);
    sidechainRing.prepare ((std::size_t) ringSize);
    ringMask = ringSize - 1;
    dryWriteIndex &= ringMask;
    sidechainWriteIndex &= ringMask;

    takeBandLayout (true);

    // A preparation starts a new run of audio: the match analysis starts again with the
    // first block when the switch is on, never carrying on with levels measured before
    // the stop. A host that keeps the instance across preparations then measures what one
    // that builds a new instance measures.
    mainLevel.clear();
    sidechainLevel.clear();
    mainBandLevels.clear();
    sidechainBandLevels.clear();
    mainLevel.running = sidechainLevel.running = mainBandLevels.running = sidechainBandLevels.running = false;
    analysisIdle = true;

    if (channelsHeld)
    {
        numChannels = channels;
        mainFilterBank.numLanes = channels;
        mainFilterBank.numLanesInUse = channels;
    }
    rebuildMask();

    setBallistics (inputPeakFollower, sampleRate, 1e-6f, 0.3f);
    setBallistics (outputPeakFollower, sampleRate, 1e-6f, 0.3f);
    setBallistics (bandPeakFollowers, sampleRate, 1e-6f, 0.3f);
    setBallistics (inputPowerFollower, sampleRate, 1.0f, 1.0f);
    setBallistics (outputPowerFollower, sampleRate, 1.0f, 1.0f);
}

template <int N> bool TonalisAlgorithm<N>::takeBandLayout (bool designNow) noexcept
{
    const int n = sharedState.numBands;
    if (n < N - 3 || n > N)
        return false;

    if (n != numBands)
    {
        numBands = n;
        for (int k = 0; k < n; ++k)
            for (int l = 0; l < numChannels; ++l)
                bandLaneMask[(std::size_t) (l * N + k)] = 1.0f;
    }

    // A layout the banks already hold is not handed over again in every block.
    if (! designNow && handedOverCentres == sharedState.bandCentre && handedOverBands == numBands)
        return true;
    handedOverCentres = sharedState.bandCentre;
    handedOverBands = numBands;

    // The banks need ascending centres that are not negative: hand them a running maximum.
    const auto handOver = [this, designNow] (auto& bank) {
        bank.numBands.store (numBands);
        float running = 0.0f;
        for (int k = 0; k < numBands; ++k)
        {
            running = std::max (running, sharedState.bandCentre[(std::size_t) std::min (k, TonalisSharedState::usedBands - 1)]);
            bank.bandCentres[(std::size_t) k].current.store (running);
            if (designNow)
                bank.bandCentres[(std::size_t) k].previous.store (running);
        }
        if (designNow)
        {
            bank.previousNumBands.store (numBands);
            bank.fadingOut.store (false);
            bank.fadingIn.store (false);
            bank.updateFilters();
            bank.swapKernelBuffers();
        }
    };
    handOver (mainFilterBank);
    handOver (sidechainFilterBank);
    return true;
}

template <int N> void TonalisAlgorithm<N>::rebuildMask() noexcept
{
    for (int k = 0; k < N; ++k)
        for (int l = 0; l < lanes; ++l)
            bandLaneMask[(std::size_t) (l * N + k)] = k < numBands && l < numChannels ? 1.0f : 0.0f;
}

template <int N> void TonalisAlgorithm<N>::reset() noexcept
{
    mainFilterBank.restartStreaming();
    sidechainFilterBank.restartStreaming();

    mainLevel.clear();
    sidechainLevel.clear();
    mainBandLevels.clear();
    sidechainBandLevels.clear();

    inputPeak.fill (0.0f);
    outputPeak.fill (0.0f);
    inputPower.fill (0.0f);
    outputPower.fill (0.0f);

    // A swapped-in engine's rings still hold what it heard before it went idle; played back
    // through the delayed dry path that would be a burst of stale audio.
    dryRing.clear();
    sidechainRing.clear();
    movingHold.forget();
}

template <int N> void TonalisAlgorithm<N>::startOrStopAnalysis() noexcept
{
    if (sharedState.matchChanged && analysisIdle)
    {
        mainLevel.clear();
        sidechainLevel.clear();
        mainBandLevels.clear();
        sidechainBandLevels.clear();
        mainLevel.running = sidechainLevel.running = mainBandLevels.running = sidechainBandLevels.running = true;
        analysisIdle = false;
    }
    else if (! sharedState.matchChanged && ! analysisIdle)
    {
        mainLevel.running = sidechainLevel.running = mainBandLevels.running = sidechainBandLevels.running = false;
        analysisIdle = true;
    }
}

template <int N> void TonalisAlgorithm<N>::writeBandWeights() noexcept
{
    // The record holds 26 weights although the largest engine runs 28 kernels.
    const int active = std::min (mainFilterBank.numActiveBands, TonalisSharedState::usedBands);
    if (active <= 0)
        return;

    // The layout seldom changes while the weights cost a logarithm a band: in small
    // blocks at high rates working them out in every block was a cost of its own.
    auto& source = sharedState.bandWeightSource;
    bool same = source.bands == numBands && source.activeBands == active;
    std::array<float, (std::size_t) N> centres {};
    for (int k = 0; k < numBands; ++k)
    {
        centres[(std::size_t) k] = mainFilterBank.bandCentres[(std::size_t) k].current.load (std::memory_order_relaxed);
        same = same && centres[(std::size_t) k] == source.centres[(std::size_t) k];
    }
    if (same)
        return;
    source.bands = numBands;
    source.activeBands = active;
    std::copy (centres.begin(), centres.begin() + numBands, source.centres.begin());

    std::array<float, (std::size_t) N> weights {};
    computeTonalisBandWeights (centres.data(), numBands, weights.data(), active);
    for (int k = 0; k < active; ++k)
        sharedState.bandWeights[(std::size_t) k].store (weights[(std::size_t) k], std::memory_order_relaxed);
}

template <int N> float TonalisAlgorithm<N>::runSidechain (float** sidechain, int numSidechainChannels, int i) noexcept
{
    if (sidechain == nullptr || ! sharedState.matchActive)
        return 0.0f;

    float z = 0.0f;
    for (int c = 0; c < numSidechainChannels; ++c)
        if (sidechain[c] != nullptr)
            z += sidechain[c][i];

    sidechainWriteIndex = (sidechainWriteIndex - 1) & ringMask;
    sidechainRing.get()[sidechainWriteIndex] = z;
    sidechainFilterBank.processSample (&z, sidechainBands.data());

    const float delayed = sidechainRing.get()[(sidechainWriteIndex + latencySamples) & ringMask];
    sidechainLevel.update (&delayed);

    sidechainBandLevels.update (sidechainBands.data());
    std::copy (sidechainBandLevels.result, sidechainBandLevels.result + N, currentSidechainBandLevels.begin());
    return sidechainLevel.result[0];
}

template <int N> void TonalisAlgorithm<N>::writeMatchRatios (const float* laneMeans, const float* bandMeans, float s) noexcept
{
    // The broadband main level is taken from the same signed lane mean as the band levels,
    // so both sides of the normalisation see the same mix of the channels.
    mainLevel.update (laneMeans);
    const float r = mainLevel.result[0];

    if (s > 0.001f)
    {
        mainBandLevels.update (bandMeans);
        std::copy (mainBandLevels.result, mainBandLevels.result + N, currentMainBandLevels.begin());
        for (int k = 0; k < N; ++k)
        {
            const float p = currentMainBandLevels[(std::size_t) k];
            float ratio = (currentSidechainBandLevels[(std::size_t) k] / s) / (p / (r + 0.0001f) + 0.0001f);
            ratio = std::fmax (ratio, 0.06309573f);
            ratio = std::fmin (ratio, 15.848933f);
            sharedState.matchRatios[(std::size_t) k].store (ratio, std::memory_order_relaxed);
        }
    }
    else
    {
        for (int k = 0; k < N; ++k)
            sharedState.matchRatios[(std::size_t) k].store (1.0f, std::memory_order_relaxed);
    }
}

template <int N>
template <int L>
void TonalisAlgorithm<N>::processSamples (float** channels, int numSamples, int channelsInUse, float laneScale, bool rampsSettled,
                                          bool bandsNeeded, float** sidechain, int numSidechainChannels) noexcept
{
    static_assert (L >= 1 && L <= lanes);
    auto& st = sharedState;
    // Targets only move between blocks, so ramps that land stay landed for the rest of the
    // block: from then on a step would change nothing and the gains offered are the same.
    bool rampsMoving = ! rampsSettled;
    for (int i = 0; i < numSamples; ++i)
    {
        // While every moving gain waits for the bank, nothing steps and nothing new is offered.
        const bool stepped = rampsMoving && stepRampsOfBandsFreeToMove();

        const float s = st.matchActive ? runSidechain (sidechain, numSidechainChannels, i) : 0.0f;

        std::array<float, lanes> x {};
        for (int l = 0; l < channelsInUse; ++l)
            x[(std::size_t) l] = channels[l][i];

        dryWriteIndex = (dryWriteIndex - 1) & ringMask;
        std::copy (x.begin(), x.end(), dryRing.get() + (std::size_t) dryWriteIndex * lanes);

        const float inGain = st.inputGain.current;
        std::array<float, lanes> g {};
        for (int l = 0; l < L; ++l)
            g[(std::size_t) l] = inGain * x[(std::size_t) l];

        if (stepped)
        {
            offerSummedGains (! bandsNeeded, true);
            rampsMoving = bandsOffTarget != 0 || ! st.areLevelRampsSettled();
        }
        else if (movingHold.isReleaseDue (sampleClock))
        {
            offerSummedGains (! bandsNeeded, false);
        }
        std::array<float, lanes> summed {};
        const bool bandValuesRead = mainFilterBank.processSampleSummed (g.data(), bandOutputs.data(), summed.data());
        ++sampleClock;
        const bool bandsComplete = ! mainFilterBank.isReadingSummedFrames();
        // Band means and band meters only where someone reads them: with the meters unseen
        // and no match analysis, frames of band blocks (a preset's change, every gain
        // automated) meter as summed frames do, so the change costs its transforms and not
        // every band's meter on every sample as well.
        const bool bandsMetered = bandsComplete && bandsNeeded;

        std::array<float, lanes> d;
        const float* delayedEntry = dryRing.get() + (std::size_t) ((dryWriteIndex + latencySamples) & ringMask) * lanes;
        std::copy (delayedEntry, delayedEntry + lanes, d.begin());
        const float outGain = st.outputGain.current;

        std::array<float, lanes> wet {};
        // Filled only when something reads it: clearing it every sample costs more than
        // the whole summed path's own work.
        std::array<float, (std::size_t) N> bandMean;
        if (! bandValuesRead && bandsMetered)
            bandMean.fill (0.0f);
        if (bandValuesRead)
        {
            // While summed frames are read only the bands split off their sums carry values
            // (the others read 0, and the band means wait for complete bands): a moving gain
            // then costs its own band here, not every band. Where the bank wrote every band
            // all the same, adding the zeros of the others leaves each lane's sum as it
            // was (it starts at +0, so it is never −0) and costs less than picking bands.
            if (bandsComplete || mainFilterBank.wroteEveryBandThisSample())
            {
                wet = addEveryBand<L>();
                if (bandsMetered)
                    writeBandMeans<L> (bandMean.data(), laneScale);
            }
            else
                for (std::uint32_t held = mainFilterBank.bandsHeldThisSample(); held != 0; held &= held - 1)
                {
                    const int k = __builtin_ctz (held);
                    const float gain = gainRamps.value (k);
                    for (int l = 0; l < L; ++l)
                    {
                        const auto column = (std::size_t) (l * N + k);
                        wet[(std::size_t) l] += gain * (bandOutputs[column] * bandLaneMask[column]);
                    }
                }
        }
        for (int l = 0; l < L; ++l)
            wet[(std::size_t) l] += summed[(std::size_t) l];

        std::array<float, lanes> y {};
        float dryMean = 0.0f;
        for (int l = 0; l < L; ++l)
        {
            wet[(std::size_t) l] *= outGain;
            const float delta = outGain * inGain * d[(std::size_t) l] - wet[(std::size_t) l];
            y[(std::size_t) l] =
                st.active ? st.directMix.current * wet[(std::size_t) l] + st.deltaMix.current * delta : d[(std::size_t) l];
            dryMean += inGain * d[(std::size_t) l];
        }
        dryMean *= laneScale;

        for (int l = 0; l < channelsInUse; ++l)
            channels[l][i] = y[(std::size_t) l];

        std::array<float, lanes> inputLevel {};
        for (int l = 0; l < L; ++l)
        {
            const float u = std::abs (inGain * d[(std::size_t) l]);
            const float v = std::abs (st.active ? wet[(std::size_t) l] : d[(std::size_t) l]);
            inputLevel[(std::size_t) l] = u;

            inputPeak[(std::size_t) l] = std::max (inputPeak[(std::size_t) l] * inputPeakFollower.releaseCoefficient[l], u);
            outputPeak[(std::size_t) l] = std::max (outputPeak[(std::size_t) l] * outputPeakFollower.releaseCoefficient[l], v);

            const auto power = [] (float& state, float level, const auto& follower, int lane) {
                const float square = level * level;
                const float c = state < square ? follower.attackCoefficient[lane] : follower.releaseCoefficient[lane];
                state = (state - square) * c + square;
            };
            power (inputPower[(std::size_t) l], u, inputPowerFollower, l);
            power (outputPower[(std::size_t) l], v, outputPowerFollower, l);
        }

        for (int l = 0; l < std::min (numChannels, (int) TonalisSharedState::numLanes); ++l)
        {
            const auto lane = (std::size_t) l;
            float* values = laneMeterValues.data() + (std::size_t) (l * 4 * meterChunk + laneMeterCount);
            values[0] = inputPeak[lane];
            values[meterChunk] = rootOf (inputPower[lane]);
            values[2 * meterChunk] = outputPeak[lane];
            values[3 * meterChunk] = rootOf (outputPower[lane]);
        }
        if (++laneMeterCount == meterChunk)
            flushLaneMeters();

        // Until every frame read holds band blocks the band values are partial: the band
        // meters then read 0 (pushed in one go later) and the match analysis waits. So they
        // do while nothing reads them.
        if (! bandsMetered)
        {
            if (heldBandMeterSamples == 0)
            {
                flushBandMeters();
                bandPeak.fill (0.0f);
            }
            ++heldBandMeterSamples;
            continue;
        }
        pushHeldBandMeters();

        const bool showInput = st.inputMetersOn && st.showMeters;
        const bool showOutput = st.outputMetersOn && st.showMeters;
        for (int k = 0; k < N; ++k)
        {
            // Full-wave: a band whose waveform is lopsided would otherwise read low.
            const auto band = (std::size_t) k;
            bandPeak[band] = std::max (bandPeak[band] * bandPeakFollowers.releaseCoefficient[k], std::abs (bandMean[band]));
        }
        for (int k = 0; k < std::min (numBands, (int) TonalisSharedState::usedBands); ++k)
        {
            const auto band = (std::size_t) k;
            const float outputScale = st.active ? gainRamps.value (k) : 1.0f;
            float* values = bandMeterValues.data() + (std::size_t) (k * 2 * meterChunk + bandMeterCount);
            values[0] = showInput ? bandPeak[band] : 0.0f;
            values[meterChunk] = showOutput ? bandPeak[band] * outputScale : 0.0f;
        }
        if (++bandMeterCount == meterChunk)
            flushBandMeters();

        if (st.matchActive)
            writeMatchRatios (&dryMean, bandMean.data(), s);
    }
}

template <int N> template <int L> std::array<float, TonalisAlgorithm<N>::lanes> TonalisAlgorithm<N>::addEveryBand() const noexcept
{
    // Every band's masked and gained value first, in passes over the bands the compiler
    // can vectorise; then each lane's sum adds them band after band, in the order a band
    // at a time would. The mask is 0 or 1, so (gain × mask) × value has the bits of
    // gain × (value × mask) for any finite gain, signed zeros and NaNs included.
    alignas (16) std::array<float, (std::size_t) (L * N)> gained;
    for (int l = 0; l < L; ++l)
        for (int k = 0; k < N; ++k)
        {
            const auto column = (std::size_t) (l * N + k);
            gained[column] = gainRamps.value (k) * bandLaneMask[column] * bandOutputs[column];
        }
    std::array<float, lanes> wet {};
    for (int l = 0; l < L; ++l)
        for (int k = 0; k < N; ++k)
            wet[(std::size_t) l] += gained[(std::size_t) (l * N + k)];
    return wet;
}

template <int N> template <int L> void TonalisAlgorithm<N>::writeBandMeans (float* bandMean, float laneScale) const noexcept
{
    // A band's mean adds its lanes' masked values in lane order, starting from 0 as a
    // lane at a time would.
    std::array<float, (std::size_t) N> sum {};
    for (int l = 0; l < L; ++l)
        for (int k = 0; k < N; ++k)
        {
            const auto column = (std::size_t) (l * N + k);
            sum[(std::size_t) k] += bandOutputs[column] * bandLaneMask[column];
        }
    for (int k = 0; k < N; ++k)
        bandMean[k] = sum[(std::size_t) k] * laneScale;
}

template <int N>
void TonalisAlgorithm<N>::process (float** channels, int, int numSamples, int channelCount, float** sidechain,
                                   int numSidechainChannels) noexcept
{
    auto& st = sharedState;

    takeBandLayout (false);
    writeBandWeights();

    if (st.resetRequested)
    {
        inputPeak.fill (0.0f);
        outputPeak.fill (0.0f);
        inputPower.fill (0.0f);
        outputPower.fill (0.0f);
        st.resetRequested = false;
    }

    startOrStopAnalysis();

    if (numSamples < 1)
        return;

    // Never touch a channel pointer the caller did not pass, even if it passed fewer than prepared.
    const int channelsInUse = std::min (numChannels, std::max (channelCount, 0));

    // Band signals are needed only for band meters someone sees and for the match analysis;
    // otherwise the bank may sum the gained bands in the spectrum while no gain ramps.
    const bool bandMetersSeen =
        st.bandMeterViews.load (std::memory_order_relaxed) > 0 && st.showMeters && (st.inputMetersOn || st.outputMetersOn);
    const bool bandsNeeded = bandMetersSeen || st.matchActive;
    mainFilterBank.setSummedStorage (summedStore.get());

    // Targets only move between blocks: ramps settled now stay settled for the whole block,
    // and so do the gains the bank may sum with.
    // The block's band gains, in rows of their own.
    gainRamps.load (st.bandGain);
    bandsOffTarget = gainRamps.offTarget();
    const bool rampsSettled = bandsOffTarget == 0 && st.areLevelRampsSettled();
    if (rampsSettled)
    {
        mainFilterBank.bandsFreeToMove (0);
        offerSummedGains (! bandsNeeded, false);
    }

    // Lanes past the prepared channels only ever carry silence: the sample loop leaves them
    // out, with a lane count the compiler knows.
    const float laneScale = 1.0f / (float) std::max (channelCount, 1);
    withLaneCount<lanes> (numChannels, [&] (auto lanesInUse) {
        processSamples<decltype (lanesInUse)::value> (channels, numSamples, channelsInUse, laneScale, rampsSettled, bandsNeeded,
                                                      sidechain, numSidechainChannels);
    });
    gainRamps.store (st.bandGain);
    flushLaneMeters();
    flushBandMeters();
    // Held zeros go out in runs of a few hundred samples rather than every block: each
    // run costs a push per band channel, which in small blocks at high rates added up,
    // and a meter a few milliseconds behind on zeros shows nothing different.
    if (heldBandMeterSamples >= heldBandMeterRun)
        pushHeldBandMeters();
}

template <int N> void TonalisAlgorithm<N>::flushLaneMeters() noexcept
{
    auto& st = sharedState;
    for (int l = 0; l < std::min (numChannels, (int) TonalisSharedState::numLanes); ++l)
    {
        const auto lane = (std::size_t) l;
        const float* values = laneMeterValues.data() + (std::size_t) (l * 4 * meterChunk);
        st.inputPeakChannel[lane]->pushValues (values, laneMeterCount);
        st.inputRmsChannel[lane]->pushValues (values + meterChunk, laneMeterCount);
        st.outputPeakChannel[lane]->pushValues (values + 2 * meterChunk, laneMeterCount);
        st.outputRmsChannel[lane]->pushValues (values + 3 * meterChunk, laneMeterCount);
    }
    laneMeterCount = 0;
}

template <int N> void TonalisAlgorithm<N>::flushBandMeters() noexcept
{
    // Nothing to push while the band meters hold (unseen, or waiting for complete bands):
    // the end of every such block would otherwise visit every band's channels.
    if (bandMeterCount == 0)
        return;
    for (int k = 0; k < std::min (numBands, (int) TonalisSharedState::usedBands); ++k)
    {
        const float* values = bandMeterValues.data() + (std::size_t) (k * 2 * meterChunk);
        sharedState.bandInputChannel[(std::size_t) k]->pushValues (values, bandMeterCount);
        sharedState.bandOutputChannel[(std::size_t) k]->pushValues (values + meterChunk, bandMeterCount);
    }
    bandMeterCount = 0;
}

template <int N> bool TonalisAlgorithm<N>::stepRampsOfBandsFreeToMove() noexcept
{
    // A band gain the bank cannot take off its summed frames yet keeps its value: its ramp
    // starts once the bank has split it off them, at most a frame later. A held gain still
    // differs from its target, so it is offered as moving and frames made meanwhile keep
    // it apart; the first offer with it held says so, and until something steps the later
    // ones would say the same.
    auto& st = sharedState;
    const std::uint32_t wanted = bandsOffTarget & engineBands;
    const std::uint32_t held = wanted & ~mainFilterBank.bandsFreeToMove (wanted);
    if (held != 0 && held == wanted && st.areLevelRampsSettled() && held == heldBands)
        return false;
    heldBands = held;
    // Every other ramp steps, the band gains four at a time: this runs on every sample a
    // preset's gains ramp.
    st.stepLevelRamps();
    bandsOffTarget = gainRamps.step (held);
    return true;
}

template <int N> void TonalisAlgorithm<N>::offerSummedGains (bool bandsUnneeded, bool rampsStepped) noexcept
{
    // The gains as this sample applies them to the band values (lane 0's mask row: the bank
    // itself silences the lanes out of use); a gain still moving, or held as moving, is kept
    // out of the sums of frames made meanwhile. After a step, a gain that changed since the
    // last offer moved even when its ramp already landed: a small automation step lands in
    // one. (Other offers compare with gains another engine or an earlier layout left.)
    const std::uint32_t changed = gainRamps.template offer<N> (summedGains.data(), bandLaneMask.data());
    const std::uint32_t ramping = bandsOffTarget & engineBands;
    const std::uint32_t moved = ramping | (rampsStepped ? changed : 0u);
    // Held bands cost their own transforms in every frame, which pays while the sum still
    // spares most of the others. With most bands on the move (several automated, a preset,
    // a range change), a frame summed meanwhile has nearly every band split off again at
    // the next step, each split a transform on top of the band's own and a bridge while it
    // waits: every band's own block costs less, so no frame is summed until the hold lets
    // enough bands go.
    const std::uint32_t held = movingHold.update (moved, sampleClock);
    const bool holdingPays = 1 + (countSetBits (held) + 1) / 2 < (numBands + 1) / 2;
    mainFilterBank.setSummedGains (summedGains.data(), bandsUnneeded && holdingPays, held);
}

template <int N> void TonalisAlgorithm<N>::pushHeldBandMeters() noexcept
{
    if (heldBandMeterSamples == 0)
        return;
    for (int k = 0; k < std::min (numBands, (int) TonalisSharedState::usedBands); ++k)
    {
        sharedState.bandInputChannel[(std::size_t) k]->pushRepeated (0.0f, heldBandMeterSamples);
        sharedState.bandOutputChannel[(std::size_t) k]->pushRepeated (0.0f, heldBandMeterSamples);
    }
    heldBandMeterSamples = 0;
}

template class TonalisAlgorithm<4>;
template class TonalisAlgorithm<8>;
template class TonalisAlgorithm<12>;
template class TonalisAlgorithm<16>;
template class TonalisAlgorithm<20>;
template class TonalisAlgorithm<24>;
template class TonalisAlgorithm<28>;
