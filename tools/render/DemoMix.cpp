#include "DemoMix.h"

#include <cmath>
#include <random>

namespace
{
constexpr double twoPi = 6.283185307179586;

double midiToHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}
} // namespace

juce::AudioBuffer<float> makeDemoMix (double sampleRate, double seconds)
{
    const int numSamples = (int) (sampleRate * seconds);
    juce::AudioBuffer<float> mix (2, numSamples);
    mix.clear();

    const double beat = 0.5;                   // 120 bpm
    const int bassLine[] = { 33, 33, 36, 31 }; // A, A, C, G: one note per bar
    const int chords[][3] = { { 57, 60, 64 }, { 57, 60, 64 }, { 60, 64, 67 }, { 55, 59, 62 } };

    std::mt19937 random (2024);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    float hatState = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        const double inBeat = std::fmod (t, beat);
        const int beatIndex = (int) (t / beat);
        const int bar = (beatIndex / 4) % 4;
        const double inEighth = std::fmod (t, beat * 0.5);

        // Kick: a falling sine with a fast decay on every beat.
        const double kickPhase = twoPi * (45.0 * inBeat + 90.0 * (1.0 - std::exp (-inBeat * 30.0)) / 30.0);
        const double kick = std::sin (kickPhase) * std::exp (-inBeat * 9.0);

        // Snare on beats 2 and 4: noise and a tone.
        double snare = 0.0;
        if (beatIndex % 2 == 1)
            snare = (0.6 * noise (random) + 0.4 * std::sin (twoPi * 185.0 * inBeat)) * std::exp (-inBeat * 18.0);

        // Hats on every eighth: high-passed noise.
        const float white = noise (random);
        const float hat = white - hatState;
        hatState = white;
        const double hats = hat * std::exp (-inEighth * 60.0) * 0.25;

        // Bass: a few harmonics of the bar's root, pumping with the kick.
        const double bassHz = midiToHz (bassLine[bar]);
        double bass = 0.0;
        for (int h = 1; h <= 5; ++h)
            bass += std::sin (twoPi * bassHz * h * t) / h;
        bass *= 0.35 * (1.0 - 0.6 * std::exp (-inBeat * 6.0));

        // Pad: the bar's triad, slightly detuned between the sides.
        double padLeft = 0.0, padRight = 0.0;
        for (int note : chords[bar])
        {
            const double hz = midiToHz (note);
            padLeft += std::sin (twoPi * hz * 0.999 * t);
            padRight += std::sin (twoPi * hz * 1.001 * t);
        }
        const double padLevel = 0.08 * std::min (1.0, t * 2.0);

        const double centre = 0.9 * kick + 0.5 * snare + bass;
        mix.setSample (0, i, (float) (centre + 0.8 * hats + padLevel * padLeft));
        mix.setSample (1, i, (float) (centre + 1.2 * hats + padLevel * padRight));
    }

    // Peaks at -0.1 dBFS: hot, as a mix arrives for mastering.
    const float peak = mix.getMagnitude (0, numSamples);
    if (peak > 0.0f)
        mix.applyGain (0.9885531f / peak);

    // Short fades so the file starts and ends cleanly.
    const int fade = std::min (numSamples / 2, (int) (0.01 * sampleRate));
    mix.applyGainRamp (0, fade, 0.0f, 1.0f);
    mix.applyGainRamp (numSamples - fade, fade, 1.0f, 0.0f);
    return mix;
}
