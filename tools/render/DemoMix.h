#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A short stereo groove (kick, snare, hats, bass and a pad at 120 bpm) mixed hot,
    with sample peaks just under full scale, so a limiter has work to do. The same
    arguments always give the same audio. */
juce::AudioBuffer<float> makeDemoMix (double sampleRate, double seconds);
