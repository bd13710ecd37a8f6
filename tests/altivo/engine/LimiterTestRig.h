#pragma once

#include "AltivoAlgorithm.h"
#include "AltivoSharedState.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

/** The limiter settings the tests vary; everything else stays at the processor's
    neutral values (adaptive gain, band EQ and transient emphasis off). */
struct LimiterSettings
{
    float ceilingDb = -1.0f;
    bool truePeak = true;
    float gainDb = 0.0f;
    float clipperDriveDb = 0.0f;
    float softClipPercent = 0.0f;
    bool detail = false;
    float speedMs = 1.0f;
    float adaptiveSpeed = 0.0f; // 0..1: band times scale with 261.6 Hz over the band centre
    int bands = 4;
    int channels = 2;
    bool processing = true;
    int ditherChoice = 0;
    float adaptiveSpectrumDb = 0.0f;
    bool eq = false;
    bool transientEmphasis = false;
    bool showMeters = true;
    int meterSelect = 0;
};

inline float dbToAmplitude (float db)
{
    return std::exp2 (db * 0.1660964f);
}

/** Fills the shared state the way the limiter processor's per-block update does, for
    the settings given. forced: the update that prepare runs. */
inline void writeSnapshot (AltivoSharedState& s, float sampleRate, const LimiterSettings& p, bool forced)
{
    s.latchBandLayout();

    s.gainActive = true;
    s.adaptiveSpectrumActive = p.adaptiveSpectrumDb > 0.0f;
    s.eqActive = p.eq;
    s.processingActive = p.processing;
    s.clipperDetailActive = p.detail;
    s.showMeters = p.showMeters;
    s.truePeakActive = p.truePeak;
    s.meterSelect = p.meterSelect;
    s.parameterPage = 0;
    s.ditherActive = p.ditherChoice >= 1 && p.ditherChoice <= 5;
    s.ditherBits = s.ditherActive ? 28 - 4 * p.ditherChoice : 32;

    if (s.transientEmphasisActive != p.transientEmphasis || forced)
    {
        s.transientEmphasisActive = p.transientEmphasis;
        s.transientResetPending = true;
    }

    for (int b = 0; b < AltivoSharedState::maxBands; ++b)
    {
        const float centre = std::max (s.bandCentre[(size_t) b].live, 100.0f);
        const float time =
            std::clamp (p.speedMs * 0.2616256f / (261.62558f + p.adaptiveSpeed * (centre - 261.62558f)), 1e-5f, 0.01f);
        s.bandSoloGain[(size_t) b] = 1.0f;
        s.bandTransientEmphasis[(size_t) b] = 1.0f;
        if (b < s.bandCount.live)
        {
            // A gentle tilt while the band EQ is on, flat otherwise.
            s.bandGainLinear[(size_t) b] = p.eq ? dbToAmplitude ((b % 3 == 0) ? 2.0f : -1.0f) : 1.0f;
            s.bandTime[(size_t) b] = time;
            const int lookAhead = (int) std::min (std::ceil (time * sampleRate), std::ceil (0.01f * sampleRate));
            s.bandLookAhead[(size_t) b] = lookAhead;
            if (lookAhead != s.publishedBandLookAhead[(size_t) b] || forced)
            {
                s.publishedBandLookAhead[(size_t) b] = lookAhead;
                s.lookAheadChanged = true;
            }
        }
    }

    s.adaptiveGainMin = dbToAmplitude (-p.adaptiveSpectrumDb);
    s.adaptiveGainMax = dbToAmplitude (p.adaptiveSpectrumDb);
    s.matchGain = 1.0f;

    const float shape = 1.0f - std::clamp (p.softClipPercent / 100.0f, 0.0f, 1.0f);
    s.inputGain.target = dbToAmplitude (std::max (0.0f, p.gainDb - 12.0f));
    s.outputGain.target = 1.0f;
    s.clipperDrive.target = dbToAmplitude (p.clipperDriveDb);
    s.clipperShape.target = 1.0f - shape;
    s.limiterGain.target = dbToAmplitude (std::min (p.gainDb, 12.0f));
    s.ceiling.target = dbToAmplitude (p.ceilingDb - (p.truePeak ? 0.05f : 0.0f));
    s.clipperCurveSlope.target = dbToAmplitude (p.clipperDriveDb * shape);
    s.clipperDetail.target = 0.0f;
    s.clipperShapeComplement.target = 0.01f - 0.01f * (1.0f - shape);
    s.deltaMix.target = 0.0f;
    s.wetMix.target = 1.0f;
    if (forced)
        for (auto* v : { &s.inputGain, &s.outputGain, &s.clipperDrive, &s.clipperShape, &s.limiterGain, &s.ceiling,
                         &s.clipperCurveSlope, &s.clipperShapeComplement })
            v->current = v->target;

    // Transient emphasis at 50 %, averaged over half the bands on either side.
    const int n = s.bandCount.live;
    const int t = n / 2;
    const bool tie = n - t == t;
    s.transientFactorLimit.staged = p.transientEmphasis ? 4.0f : 1.0f;
    s.transientEmphasisGain.staged = p.transientEmphasis ? 0.1f : 0.0f;
    s.neighbourWindowLength.staged = (float) (2 * t + 1);
    s.neighbourOffsetLow.staged = -t;
    s.neighbourOffsetHigh.staged = tie ? t - 1 : t;
    s.neighbourFirstBand.staged = t;
    s.neighbourEndBand.staged = tie ? t + 1 : n - t;
    for (auto* v : { &s.transientFactorLimit, &s.transientEmphasisGain, &s.transientThreshold, &s.neighbourWindowLength })
        v->latch();
    for (auto* v : { &s.neighbourOffsetLow, &s.neighbourOffsetHigh, &s.neighbourFirstBand, &s.neighbourEndBand })
        v->latch();
}

/** The processor's prepare as far as the shared state and one engine go. */
inline void prepareLimiter (AltivoSharedState& s, OrvaneAlgorithm& engine, float sampleRate, const LimiterSettings& p)
{
    std::vector<float> centres;
    for (int b = 0; b < p.bands; ++b)
        centres.push_back (b == 0 ? 0.0f : 40.0f * std::pow (16000.0f / 40.0f, (float) (b - 1) / std::max (p.bands - 2, 1)));
    s.stageBandLayout (p.bands, centres.data(), (int) centres.size());
    s.bandCount.live = p.bands;

    writeSnapshot (s, sampleRate, p, true);
    s.channelCount.staged = p.channels;
    s.channelCount.live = p.channels;
    s.bandLookAhead.fill (0);
    s.publishedBandLookAhead.fill (0);
    s.bandMeterDelay.fill (0);
    for (auto* v : { &s.inputGain, &s.outputGain, &s.clipperDrive, &s.clipperShape, &s.limiterGain, &s.ceiling,
                     &s.clipperCurveSlope, &s.clipperDetail, &s.clipperShapeComplement, &s.deltaMix, &s.wetMix })
        v->step = 100.0f / sampleRate;

    engine.prepareToPlay (sampleRate);
}

/** Runs a stereo (or mono) signal through the engine block by block, writing the
    snapshot before every block as the processor does. Returns the output. */
inline std::vector<std::vector<float>> runLimiter (AltivoSharedState& s, OrvaneAlgorithm& engine, float sampleRate,
                                                   const LimiterSettings& p, std::vector<std::vector<float>> audio,
                                                   int blockSize = 512)
{
    const int length = (int) audio[0].size();
    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        writeSnapshot (s, sampleRate, p, false);
        std::vector<float*> pointers;
        for (auto& ch : audio)
            pointers.push_back (ch.data() + start);
        engine.process (pointers.data(), 0, n, (int) pointers.size(), nullptr, 0);
    }
    return audio;
}

/** One engine of each size, as the processor holds them. */
template <int N> std::unique_ptr<OrvaneAlgorithm> makeEngine (AltivoSharedState& s)
{
    return std::make_unique<AltivoAlgorithm<2, N>> (s);
}

/** A short stereo pop-like mix made here: a kick on every beat, a noise snare and
    hi-hat, a saw bass and a saw chord, so that it has hard transients and a full
    spectrum up to the top of the band. Peaks of about 1 (0 dBFS). */
inline std::vector<std::vector<float>> popMix (int length, float rate, unsigned seed = 7)
{
    std::minstd_rand random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<std::vector<float>> audio (2, std::vector<float> ((size_t) length));
    constexpr double twoPi = 6.283185307179586;
    const auto saw = [] (double phase) { return 2.0 * (phase - std::floor (phase)) - 1.0; };
    float hatState = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / (double) rate;
        const double beat = std::fmod (t, 0.5);
        const double offBeat = std::fmod (t + 0.25, 0.5);
        const double kick =
            0.8 * std::exp (-beat * 14.0) * std::sin (twoPi * (45.0 * beat + 2.0 * (1.0 - std::exp (-beat * 40.0))));
        const float white = noise (random);
        const double snare = std::fmod (t, 1.0) > 0.5 ? 0.5 * std::exp (-offBeat * 25.0) * white : 0.0;
        const float hat = white - hatState; // a first difference: bright
        hatState = white;
        const double hats = 0.12 * std::exp (-std::fmod (t, 0.125) * 60.0) * hat;
        const double bass = 0.25 * saw (55.0 * t);
        const double chord = 0.08 * (saw (220.0 * t) + saw (277.2 * t) + saw (329.6 * t) + saw (440.0 * t + 0.3));
        audio[0][(size_t) i] = (float) (kick + snare + hats + bass + chord);
        audio[1][(size_t) i] = (float) (kick + 0.8 * snare - hats + bass + 0.7 * chord);
    }
    return audio;
}
