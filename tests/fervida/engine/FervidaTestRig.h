#pragma once

#include "FervidaAlgorithm.h"

#include <cmath>
#include <memory>
#include <vector>

/** The engine's settings in the user's units, written into the shared state the way the
    processor's per-block update does. */
struct FervidaSettings
{
    float driveDb = 0.0f; // up to 12 dB in the curve, the rest linear
    float shape = 1.0f;   // 0 softest … 1 hard
    float detail = 0.0f;  // 0 … 1
    bool detailOn = false;
    bool antiAliasing = false;
    bool hardLimit = true;
    bool symmetryOn = false;
    float symmetry = 0.0f;
    float ceilingDb = 0.0f;
    bool delta = false;
    int factor = 1; // oversampling set
};

inline float decibelsToGain (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

inline void writeSettings (FervidaSharedState& state, const FervidaSettings& s)
{
    state.inputGain.target = 1.0f;
    state.outputGain.target = 1.0f;
    state.curveDrive.target = decibelsToGain (std::min (s.driveDb, 12.0f));
    state.extraDrive.target = decibelsToGain (std::max (s.driveDb - 12.0f, 0.0f));
    state.shape.target = s.shape;
    state.detailKnee.target = 0.01f - 0.01f * s.shape;
    state.detail.target = s.detailOn ? s.detail : 0.0f;
    state.detailOn = s.detailOn;
    state.symmetry.target = s.symmetry;
    state.symmetryOn = s.symmetryOn;
    state.ceiling.target = decibelsToGain (s.ceilingDb);
    state.deltaMix.target = s.delta ? 1.0f : 0.0f;
    state.wetMix.target = 1.0f - state.deltaMix.target;
    state.antiAliasing = s.antiAliasing;
    state.hardLimit = s.hardLimit;
    state.requestedOversampling = s.factor;
}

/** A prepared engine on its own shared state, stereo. */
struct FervidaRig
{
    FervidaRig (float rate, const FervidaSettings& settings) : sampleRate (rate)
    {
        writeSettings (*state, settings);
        state->snapParameterRamps();
        state->setRampRate (rate);
        engine->prepare (rate);
    }

    /** Runs a stereo signal through in blocks of blockSize; returns both output channels. */
    std::vector<std::vector<float>> run (const std::vector<float>& left, const std::vector<float>& right, int blockSize = 256)
    {
        std::vector<std::vector<float>> out { left, right };
        for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, left.size() - start);
            float* channels[] = { out[0].data() + start, out[1].data() + start };
            engine->process (channels, 0, n, 2, nullptr, 0);
        }
        return out;
    }

    std::vector<float> runMono (const std::vector<float>& signal, int blockSize = 256)
    {
        return run (signal, signal, blockSize)[0];
    }

    float sampleRate;
    std::unique_ptr<FervidaSharedState> state = std::make_unique<FervidaSharedState>();
    std::unique_ptr<FervidaAlgorithm> engine = std::make_unique<FervidaAlgorithm> (*state);
};

/** Samples the engine needs after prepare or a set change before its gated rings are fully
    open: the longest ring delay plus the fade-in of the gates. */
inline int settleSamples (const FervidaRig& rig)
{
    return 3 * rig.engine->getLatencySamples() + 4096;
}
