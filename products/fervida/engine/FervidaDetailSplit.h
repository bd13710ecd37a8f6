#pragma once

#include "dsp/filterbank/FilterBankModuleDSP.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

/** The five-band split of the clip gain for one oversampling set: the gain's deviation from
    the plain drive is split by a linear-phase filter bank into triangular bands at 0,
    932 Hz, 3.1 kHz, 8.2 kHz and 20 kHz (they sum to one at every frequency), each band's
    reduction passes a smooth minimum, and the bands add back into a detail gain.

    prepare() runs on the host's preparation thread (allocates); clear() and detailGain()
    on the audio thread (the module's first sample after clear() redesigns under its own
    mutex). */
class FervidaDetailSplit
{
public:
    static constexpr int numBands = 5;
    // Exactly the bands in use: every band a bank can hold has signal blocks in every frame
    // slot, so bands held spare would only cost memory and clearing.
    using Module = FilterBankModuleDSP<2, numBands, false>;
    static constexpr std::array<float, numBands> centres { 0.0f, 932.35376f, 3106.5828f, 8176.6992f, 20000.1f };

    explicit FervidaDetailSplit (int initialFftSize) : module (initialFftSize) {}

    /** A split whose streaming signal lives in slot signalSlot of sharedPool, which must
        outlive it; splits of one slot must never process at the same time, and clear()
        before a split runs after another one did (see EngineSignalPool). */
    FervidaDetailSplit (int initialFftSize, EngineSignalPool& sharedPool, int signalSlot)
        : module (initialFftSize, sharedPool, signalSlot)
    {
    }

    /** Prepares the bank for fftSize points at sampleRate (Hz) and designs the five bands. */
    void prepare (int fftSize, float sampleRate);

    /** Lanes that carry signal (1 or 2); the second lane's bands read 0 with one. */
    void setNumChannels (int numChannels) noexcept;

    /** Silences the bank and asks for one redesign in its next sample. */
    void clear() noexcept;

    /** Delay of the bands' sum behind the input, in the bank's samples (1.75 × FFT size − 1). */
    int getDelay() const noexcept { return module.fftSize + module.fftSize / 2 + module.fftSize / 4 - 1; }

    /** Feeds one frame of gain deviations (gain − drive, per channel) and returns, per channel,
        max (drive + Σ f(min (band, 0)), 0) for the bands that come out now, with the smooth
        minimum f(m) = m² / min (m + 1e-6 − knee, −1e-6) − knee. A result that is not finite
        becomes 0. Defined inline, so that the engine's sample loop builds it in. */
    std::array<float, 2> detailGain (const std::array<float, 2>& deviation, float drive, float knee) noexcept;

    /** The smooth minimum of one band reduction m ≤ 0 for a knee 0 … 0.01; finite for every
        finite m, f(0) = −knee, f(m) ≈ m for large reductions. */
    static float smoothMinimum (float m, float knee) noexcept
    {
        // Below a knee of 1e-6 the plain denominator would reach zero near m = 0: keep it
        // strictly negative so the result stays finite (it then tends to m).
        const float denominator = std::min (m + 0.000001f - knee, -0.000001f);
        return m * m / denominator - knee;
    }

    Module module;

private:
    // Band values of both lanes padded to whole groups of four for the vector reduction;
    // the padding stays 0.
    static constexpr size_t paddedOutputs = ((size_t) Module::numBandsMax * 2 + 3) / 4 * 4;
    // Lane-major: lane c, band k at c × numBandsMax + k.
    std::array<float, paddedOutputs> bandOutputs {};
};

inline std::array<float, 2> FervidaDetailSplit::detailGain (const std::array<float, 2>& deviation, float drive,
                                                            float knee) noexcept
{
    module.processSampleLaneMajor (deviation.data(), bandOutputs.data());

    // Every band of both lanes through the smooth minimum four at a time, so that the
    // divisions run side by side; each lane does what smoothMinimum does (the same values).
    // The padding reads 0 and is not added.
    typedef float Four __attribute__ ((vector_size (4 * sizeof (float))));
    const Four zero {}, floor { -0.000001f, -0.000001f, -0.000001f, -0.000001f };
    alignas (16) std::array<float, paddedOutputs> reductions;
    static_assert (reductions.size() % 4 == 0);
    for (size_t i = 0; i < reductions.size(); i += 4)
    {
        Four band;
        std::memcpy (&band, bandOutputs.data() + i, sizeof (Four));
        const Four m = zero < band ? zero : band;
        const Four t = m + 0.000001f - knee;
        const Four denominator = floor < t ? floor : t;
        const Four reduction = m * m / denominator - knee;
        std::memcpy (reductions.data() + i, &reduction, sizeof (Four));
    }

    std::array<float, 2> result {};
    for (int c = 0; c < 2; ++c)
    {
        const float* lane = reductions.data() + c * Module::numBandsMax;
        float sum = drive;
        for (int b = 0; b < numBands; ++b)
            sum += lane[b];
        result[(size_t) c] = std::isfinite (sum) ? std::max (sum, 0.0f) : 0.0f;
    }
    return result;
}
