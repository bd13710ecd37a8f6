// Synthetic drum hits through the shaper: attacks and bodies compared in octave bands.
#include "TransientTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float rate = 48000.0f;
// Has to match the engine's latency at this rate. `measure` drops this many samples from the
// output's front, and a wrong number would shift the attack window, only 240 samples long, off the
// hit.
constexpr int latency = 3583;
constexpr float pi = 3.14159265f;

enum class Hit
{
    kick,
    snare,
    hat
};

struct HitCase
{
    Hit hit;
    float octaveHz; // centre of the octave band the hit is judged in
};

/** One hit starting at sample 0, about 400 ms long. */
std::vector<float> makeHit (Hit hit, unsigned seed)
{
    std::vector<float> x ((size_t) (0.4f * rate));
    // A fixed seed gives the same noise on every run, so the measured levels repeat.
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> white (-1.0f, 1.0f);
    float phase = 0.0f, highPassState = 0.0f, previous = 0.0f;

    for (size_t i = 0; i < x.size(); ++i)
    {
        const float t = (float) i / rate;
        switch (hit)
        {
        case Hit::kick: // sweep from 150 Hz down to 50 Hz
        {
            const float f = 50.0f + 100.0f * std::exp (-t / 0.03f);
            // The phase is summed sample by sample because the frequency falls from 150 Hz, to
            // about 87 Hz after 30 ms. Multiplying the current frequency by t would bend the
            // sweep.
            phase += 2.0f * pi * f / rate;
            x[i] = 0.8f * std::exp (-t / 0.15f) * std::sin (phase);
            break;
        }
        case Hit::snare: // noise burst over a 190 Hz shell tone
            x[i] = 0.5f * std::exp (-t / 0.06f) * white (rng) + 0.3f * std::exp (-t / 0.08f) * std::sin (2.0f * pi * 190.0f * t);
            break;
        case Hit::hat: // high-passed noise
        {
            const float w = white (rng);
            // Works on the difference between neighbouring samples, so a constant input dies away
            // and the highs remain.
            highPassState = 0.8f * (highPassState + w - previous);
            previous = w;
            x[i] = 0.6f * std::exp (-t / 0.08f) * highPassState;
            break;
        }
        }
    }
    return x;
}

/** The signal through an RBJ band-pass of one octave around fc. */
std::vector<float> octaveBand (const std::vector<float>& x, float fc)
{
    const double w = 2.0 * M_PI * fc / rate;
    const double q = std::sqrt (2.0);
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // Divided by a0, these give unity gain at fc. The coefficient b1 is zero, which is why the sum
    // below has no x1 term.
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos (w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> y (x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double v = b0 * x[i] + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first, or both would end up holding the newest sample.
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = v;
        y[i] = (float) v;
    }
    return y;
}

double rmsDb (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    // The range excludes `to` and must not be empty, as its length is the divisor. The tiny addend
    // makes silence read -300 dB instead of minus infinity.
    return 10.0 * std::log10 (sum / (double) (to - from) + 1e-30);
}

struct Change
{
    double attackDb;
    double bodyDb;
};

/** Level change of the hit's attack (0–5 ms) and body (100–200 ms), in its octave band,
    between the input and the output aligned by the latency. */
Change measure (const ShaperSettings& settings, const HitCase& hitCase)
{
    // Half a second of silence comes first, so the engine is already running when the attack
    // arrives.
    const size_t onset = 24000;
    const auto hit = makeHit (hitCase.hit, 17);
    // The extra latency at the end leaves room for the whole delayed hit to come out.
    Signal in (1, std::vector<float> (onset + hit.size() + (size_t) latency, 0.0f));
    std::copy (hit.begin(), hit.end(), in[0].begin() + (long) onset);

    // Fresh engines for each measurement, so no earlier hit leaves anything behind in them.
    EngineSet set;
    auto p = settings;
    p.channels = 1;
    const auto out = render (set, p, in);

    // Without the first latency samples, index t means the same moment in both signals. Both then
    // pass the same filter, so its own smearing affects them alike.
    std::vector<float> aligned (in[0].size() - (size_t) latency);
    std::copy (out[0].begin() + latency, out[0].end(), aligned.begin());
    const auto before = octaveBand (in[0], hitCase.octaveHz);
    const auto after = octaveBand (aligned, hitCase.octaveHz);

    // At this rate 5 ms is 240 samples, and the body runs from 4800 to 9600 after the onset.
    const auto ms = [] (double v) { return (size_t) (v * 0.001 * rate); };
    return { rmsDb (after, onset, onset + ms (5)) - rmsDb (before, onset, onset + ms (5)),
             rmsDb (after, onset + ms (100), onset + ms (200)) - rmsDb (before, onset + ms (100), onset + ms (200)) };
}

// Shares its index with `names`. In its first 5 ms the kick falls only from 150 to about 135 Hz,
// inside the octave around 125 Hz (88 to 177).
const HitCase hits[] = { { Hit::kick, 125.0f }, { Hit::snare, 2000.0f }, { Hit::hat, 8000.0f } };
const char* names[] = { "kick", "snare", "hi-hat" };
} // namespace

TEST (PercivoDrumHits, EmphasisMovesAttacksItsWayAndLeavesBodies)
{
    struct Case
    {
        const char* name;
        float emphasisPercent;
        double lowestAttackDb, highestAttackDb; // exclusive bounds
    };
    // 12.1 dB lies just above a gain of 4 (12.04 dB), so an attack raised or lowered by more than
    // that factor fails.
    const Case cases[] = {
        { "positive emphasis raises attacks", 100.0f, 3.0, 12.1 },
        { "negative emphasis lowers attacks", -100.0f, -12.1, -3.0 },
    };

    for (const auto& emphasis : cases)
    {
        SCOPED_TRACE (emphasis.name);
        ShaperSettings p;
        p.emphasisPercent = emphasis.emphasisPercent;
        p.halfWidth = 6;
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (names[i]);
            const auto c = measure (p, hits[i]);
            EXPECT_GT (c.attackDb, emphasis.lowestAttackDb);
            EXPECT_LT (c.attackDb, emphasis.highestAttackDb);
            EXPECT_NEAR (c.bodyDb, 0.0, 0.5);
        }
    }
}

TEST (PercivoDrumHits, OppositeBandValuesShapeLowAndHighHitsOppositely)
{
    ShaperSettings p;
    p.emphasisPercent = 100.0f;
    p.halfWidth = 0;
    // Bands 0 to 12 pull up and 13 to 25 down under one positive emphasis, so the opposite results
    // can only come from the band values.
    for (int b = 0; b < 26; ++b)
        p.bandDb[(size_t) b] = b < 13 ? 12.0f : -12.0f;

    EXPECT_GT (measure (p, hits[0]).attackDb, 3.0) << "kick";
    EXPECT_LT (measure (p, hits[2]).attackDb, -3.0) << "hi-hat";
}
