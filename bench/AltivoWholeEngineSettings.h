#pragma once

#include "LimiterTestRig.h"

/** The settings the whole-engine measurements share: 26 bands, 2 dB of gain, adaptive
    speed and spectrum, band EQ and transient emphasis on, true peak as asked. */
inline LimiterSettings wholeEngineSettings (bool truePeak)
{
    LimiterSettings settings;
    settings.bands = 26;
    settings.gainDb = 2.0f;
    settings.adaptiveSpeed = 1.0f;
    settings.adaptiveSpectrumDb = 6.0f;
    settings.eq = true;
    settings.transientEmphasis = true;
    settings.truePeak = truePeak;
    return settings;
}
