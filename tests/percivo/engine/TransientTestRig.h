#pragma once

#include "PercivoAlgorithm.h"
#include "PercivoSharedState.h"
#include "support/MelScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

/** The shaper settings the engine tests vary, in the units of the plug-in's parameters. */
struct ShaperSettings
{
    int bands = 26;
    int channels = 2;
    bool emphasisOn = true;
    float emphasisPercent = 50.0f;
    std::array<float, 26> bandDb = filled (12.0f);
    /** Half-width of the cross-band window; -1 takes the widest, trunc (n / 2). */
    int halfWidth = 0;
    float lengthMs = 50.0f;
    float mixPercent = 100.0f;
    float inputDb = 0.0f;
    float outputDb = 0.0f;
    bool delta = false;
    bool active = true;
    /** When set, every band's emphasis amount e (gain − 1) instead of the decibel law. */
    float emphasisOverride = NAN;

    static std::array<float, 26> filled (float v)
    {
        std::array<float, 26> a;
        a.fill (v);
        return a;
    }
};

/** Centres of n bands spaced evenly in mel from 0 Hz to 20 kHz, as the plug-in spaces them. */
inline std::vector<float> melCentres (int n)
{
    std::vector<float> c ((size_t) n);
    const double top = mel_scale::melFromHz (20000.0);
    for (int j = 0; j < n; ++j)
    {
        const double mel = n == 1 ? top / 2 : top * j / (n - 1);
        c[(size_t) j] = (float) mel_scale::hzFromMel (mel);
    }
    return c;
}

/** Writes the shared state the way the processor's per-block update does, from independent
    arithmetic on the settings. forced: the update that precedes prepare. */
inline void writeSnapshot (PercivoSharedState& s, const ShaperSettings& p, float sampleRate, bool forced)
{
    const int n = p.bands;
    s.numBands = s.numBandsApplied = n;
    s.numChannels = p.channels;
    const auto centres = melCentres (n);
    for (int b = 0; b < 26; ++b)
        s.bandCentreBlock[(size_t) b] = b < n ? centres[(size_t) b] : 20000.0f;

    if (forced || s.emphasisOn != p.emphasisOn)
        s.emphasisStateReset = true;
    s.emphasisOn = p.emphasisOn;
    s.processingActive = p.active;
    s.emphasisLimit.staged = p.emphasisOn ? 4.0f : 1.0f;
    s.emphasisScale.staged = 1.0f;
    s.mix.staged = s.mix.live = p.mixPercent * 0.01f;

    PercivoSharedState::BandValues e {}, attack {}, release {}, length {}, hold {}, solo {};
    const double t = std::clamp (p.lengthMs * 0.001, 0.005, 0.8);
    for (int b = 0; b < 26; ++b)
    {
        const auto i = (size_t) b;
        e[i] = std::isnan (p.emphasisOverride) ? (float) (std::pow (10.0, p.bandDb[i] * p.emphasisPercent / 2000.0) - 1.0)
                                               : p.emphasisOverride;
        attack[i] = 1.0e-4f;
        release[i] = hold[i] = (float) std::max (t, 0.2);
        length[i] = (float) (t + 1.0e-4);
        solo[i] = 1.0f;
    }
    s.bandEmphasisGain.staged = e;
    s.bandAttackTime.staged = attack;
    s.bandReleaseTime.staged = release;
    s.bandLengthTime.staged = length;
    s.bandHoldTime.staged = hold;
    s.bandSoloGain.staged = solo;

    s.stageNeighbourWindow (p.halfWidth < 0 ? n / 2 : std::min (p.halfWidth, n / 2), n);
    s.commitTargets();

    const auto gain = [] (float db) { return (float) std::pow (10.0, db / 20.0); };
    s.inputGainRamp.target = gain (p.inputDb);
    s.outputGainRamp.target = gain (p.outputDb);
    s.deltaRamp.target = p.delta ? 1.0f : 0.0f;
    s.normalRamp.target = 1.0f - s.deltaRamp.target;
    if (forced)
    {
        s.inputGainRamp.current = s.inputGainRamp.target;
        s.outputGainRamp.current = s.outputGainRamp.target;
        s.deltaRamp.current = s.deltaRamp.target;
        s.normalRamp.current = s.normalRamp.target;
        s.inputGainRamp.step = s.outputGainRamp.step = 200.0f / sampleRate;
        s.deltaRamp.step = s.normalRamp.step = 100.0f / sampleRate;
    }
}

/** The seven engines over one shared state, as the processor holds them. */
struct EngineSet
{
    PercivoSharedState state;
    PercivoAlgorithm<4, 4> e4 { state };
    PercivoAlgorithm<4, 8> e8 { state };
    PercivoAlgorithm<4, 12> e12 { state };
    PercivoAlgorithm<4, 16> e16 { state };
    PercivoAlgorithm<4, 20> e20 { state };
    PercivoAlgorithm<4, 24> e24 { state };
    PercivoAlgorithm<4, 28> e28 { state };

    OrvaneAlgorithm* forBands (int n)
    {
        OrvaneAlgorithm* table[] = { &e4, &e8, &e12, &e16, &e20, &e24, &e28 };
        return table[std::clamp ((n - 1) / 4, 0, 6)];
    }
};

using Signal = std::vector<std::vector<float>>;

/** Prepares the engine for the settings and runs the signal through it in blocks. */
inline Signal render (EngineSet& set, const ShaperSettings& p, const Signal& input, float sampleRate = 48000.0f,
                      int blockSize = 512)
{
    auto* engine = set.forBands (p.bands);
    writeSnapshot (set.state, p, sampleRate, true);
    engine->prepare (sampleRate);

    Signal out = input;
    const int length = (int) input[0].size();
    std::vector<float*> pointers;
    for (auto& ch : out)
        pointers.push_back (ch.data());

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        std::vector<float*> block;
        for (auto* p0 : pointers)
            block.push_back (p0 + start);
        writeSnapshot (set.state, p, sampleRate, false);
        engine->process (block.data(), 0, n, (int) block.size(), nullptr, 0);
    }
    return out;
}

inline Signal noise (int channels, int length, float amplitude, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-amplitude, amplitude);
    Signal s ((size_t) channels, std::vector<float> ((size_t) length));
    for (auto& ch : s)
        for (auto& v : ch)
            v = d (rng);
    return s;
}
