/*
 * Builds synthetic channel recordings and wraps displays in small off-screen scenes that the image
 * tests can draw. RecordedChannels fills its channels from a formula of band and sample index,
 * with no clock or random input, so two instances hold the same signal. displaySceneKinds() pairs
 * a name with a factory; a factory makes a display, hands it pointers into the channels or a
 * reference to the processor, and puts it under a SceneRoot that carries the scheme. Channels and
 * processor stay with the caller and have to outlive the scene. Teardown order matters throughout:
 * a display goes before the root and the settings it points to.
 */
#include "DisplayScenes.h"

#include <editor/displays/ArrowComponent.h>
#include <editor/displays/Bracket.h>
#include <editor/displays/FilterbankDisplay.h>
#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/HorizontalLine.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/VerticalLine.h>
#include <editor/displays/XAxisLabelComponent.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <gui/ManagedTimerSource.h>

#include <cmath>

namespace
{
/** Feeds one sample stream through a channel's audio-thread path. */
template <typename Channel, typename Signal> void record (Channel& channel, int samples, Signal signal)
{
    // The index restarts at 0 for each call, so channels recorded by separate calls line up sample
    // by sample.
    for (int n = 0; n < samples; ++n)
        channel.pushValue (signal (n));
}

// Turns a sample index into seconds in programme(): index 19200 is 0.4 s.
constexpr double sampleRate = 48000.0;
constexpr int samplesPerEntry = 256;
// Enough values to fill ringLength blocks of 256, plus 100 more, so the recording stops partway
// through a block and not on its edge.
constexpr int recordedSamples = RecordedChannels::ringLength * samplesPerEntry + 100;

/** The programme: a sweep whose level depends on the band, with a burst every 0.4 s. */
float programme (int band, int n, float trim)
{
    // The result is a pure function of band, n and trim. It is 0 at n = 0, because the tone starts
    // at phase zero.
    const auto t = static_cast<double> (n) / sampleRate;
    // Swings between 0.05 and 0.95, so the level sinks low but the envelope never silences the
    // tone. Higher bands swing faster: 0.7 Hz for band 0, 1.09 Hz for band 3.
    const auto envelope = 0.5 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * (0.7 + 0.13 * band) * t);
    // The band offset staggers the bursts. Band 0 bursts from t = 0, while band 2 starts at phase
    // 0.1 and first bursts at t = 0.3 s.
    const auto phaseInBurst = std::fmod (t + 0.05 * band, 0.4);
    // A burst lasts 20 ms, 960 samples, at 1.8 times the level.
    const auto burst = phaseInBurst < 0.02 ? 1.8 : 1.0;
    const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 * (band + 1)) * t);
    // Starts at -6 dB and falls 3 dB per band: about 0.50 for band 0 and 0.18 for band 3. With
    // envelope and burst at their highest, band 0 peaks near 0.86 at a trim of 1.
    const auto bandLevel = std::pow (10.0, (-6.0 - 3.0 * band) / 20.0);
    return static_cast<float> (trim * bandLevel * envelope * burst * tone);
}

/** The root of a scene: owns the look-and-feel and paints the scheme's background. */
class SceneRoot : public juce::Component
{
public:
    explicit SceneRoot (int scheme) : lookAndFeel (nullptr)
    {
        // The scheme is set before the look-and-feel is attached, so components that look up
        // colours through this root find the chosen scheme from the start.
        lookAndFeel.setColourScheme (scheme);
        setLookAndFeel (&lookAndFeel);
        // Opaque obliges paint() to cover the whole area, which its fillAll does.
        setOpaque (true);
    }
    // The lookAndFeel member is destroyed before the Component base, so the base must let go of it
    // here or it would be left pointing at a dead object.
    ~SceneRoot() override { setLookAndFeel (nullptr); }
    void paint (juce::Graphics& g) override { g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId)); }

    OrvaneLookAndFeel lookAndFeel;
};

// Scene for a single display that fills the root. The scene owns the display; the root merely
// lists it as a child.
template <typename Display> class OneDisplayScene : public DisplayScene
{
public:
    OneDisplayScene (int scheme, int width, int height, std::unique_ptr<Display> shown)
        : rootComponent (scheme), display (std::move (shown))
    {
        // The size comes first because the display's bounds are taken from it two lines below.
        rootComponent.setSize (width, height);
        rootComponent.addAndMakeVisible (*display);
        display->setBounds (rootComponent.getLocalBounds());
        // The root's look-and-feel was attached before this child existed, so the child has not
        // been told of it. This call gives the display its chance to pick up the scheme's colours.
        display->sendLookAndFeelChange();
    }
    // Deleting the display while the root is alive lets it leave its parent in the normal way.
    ~OneDisplayScene() override { display.reset(); }
    juce::Component& root() override { return rootComponent; }
    ManagedOpenGLComponent* openGLDisplay() override
    {
        // The test has to be at compile time: for a Display not derived from
        // ManagedOpenGLComponent the return below would not convert. The answer follows from the
        // type alone, not from whether OpenGL mode was switched on.
        if constexpr (std::is_base_of_v<ManagedOpenGLComponent, Display>)
            return display.get();
        return nullptr;
    }
    juce::Component* openGLComponent() override
    {
        // The same object as openGLDisplay(), seen as a juce::Component. A plain conditional is
        // enough, since this conversion compiles for every Display used here.
        return std::is_base_of_v<ManagedOpenGLComponent, Display> ? display.get() : nullptr;
    }

    SceneRoot rootComponent;
    std::unique_ptr<Display> display;
};

// Looks a colour up through a temporary look-and-feel, because the factories need source colours
// before the scene's root exists. The colour is returned by value, so it outlives the temporary.
juce::Colour schemeColour (int scheme, int id)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    lookAndFeel.setColourScheme (scheme);
    return lookAndFeel.findColour (id);
}

std::unique_ptr<DisplayScene> makeBarScene (RecordedChannels& channels, int scheme, bool openGL)
{
    auto bars = std::make_unique<BarMeterDisplayOGL> (nullptr, nullptr);
    bars->setOpenGLMode (openGL);
    bars->setRangeWithSkew (-80.0f, 0.0f, 0.96f);
    const auto in = schemeColour (scheme, OrvaneLookAndFeel::trace1ColourId).withAlpha (0.8f);
    const auto out = schemeColour (scheme, OrvaneLookAndFeel::trace2ColourId).withAlpha (0.8f);
    const auto reduction = schemeColour (scheme, OrvaneLookAndFeel::trace3ColourId);
    for (int b = 0; b < RecordedChannels::numBands; ++b)
    {
        // The three sources of a band share its index b. Input and output rise and are slightly
        // transparent, and the reduction hangs and is drawn in its unaltered colour.
        bars->addBandSource (channels.input[static_cast<size_t> (b)].get(), in, BarGeometry::rising, b, true, 0.45f, 0.5f);
        bars->addBandSource (channels.output[static_cast<size_t> (b)].get(), out, BarGeometry::rising, b, true, 0.45f, 0.05f);
        bars->addBandSource (channels.reduction[static_cast<size_t> (b)].get(), reduction, BarGeometry::hanging, b, true, 0.45f,
                             0.225f);
    }
    bars->highlightBand (3);
    return std::make_unique<OneDisplayScene<BarMeterDisplayOGL>> (scheme, 240, 150, std::move (bars));
}

std::unique_ptr<DisplayScene> makeWaveformScene (RecordedChannels& channels, int scheme, bool openGL)
{
    auto waveform = std::make_unique<WaveformDisplayOGL> (nullptr, nullptr, nullptr, nullptr);
    waveform->setOpenGLMode (openGL);
    waveform->setRangeWithSkew (-60.0f, 0.0f, 0.5f);
    waveform->setSpread (false);
    waveform->addLabelledSource (channels.broadband[0].get(), schemeColour (scheme, OrvaneLookAndFeel::trace1ColourId), "",
                                 WaveformTrace::fillFromBottom);
    waveform->addLabelledSource (channels.output[0].get(), schemeColour (scheme, OrvaneLookAndFeel::trace2ColourId), "",
                                 WaveformTrace::line);
    waveform->addLabelledSource (channels.reduction[0].get(), schemeColour (scheme, OrvaneLookAndFeel::trace3ColourId), "",
                                 WaveformTrace::fillToTop);
    return std::make_unique<OneDisplayScene<WaveformDisplayOGL>> (scheme, 256, 120, std::move (waveform));
}

/** The clipper's settings, standing alone as a product's parameters would. */
struct ClipperParameters
{
    juce::AudioParameterFloat drive { "drive", "Drive", 0.0f, 24.0f, 6.0f };
    juce::AudioParameterBool driveOn { "driveon", "Drive On", true };
    juce::AudioParameterFloat shape { "shape", "Shape", 0.0f, 100.0f, 30.0f };
    juce::AudioParameterBool shapeOn { "shapeon", "Shape On", true };
    juce::AudioParameterFloat symmetry { "symmetry", "Symmetry", -100.0f, 100.0f, 20.0f };
    juce::AudioParameterBool symmetryOn { "symmetryon", "Symmetry On", true };

    // The returned struct points at this object's own fields, so it is valid for as long as this
    // object stays alive and in place.
    SoftGainCurveOGL::Parameters asDisplayParameters()
    {
        SoftGainCurveOGL::Parameters p;
        p.drive = &drive, p.driveOn = &driveOn, p.shape = &shape, p.shapeOn = &shapeOn, p.symmetry = &symmetry,
        p.symmetryOn = &symmetryOn;
        return p;
    }
};

// Adds ownership of the parameters that the curve reads through pointers.
class CurveScene : public OneDisplayScene<SoftGainCurveOGL>
{
public:
    CurveScene (int scheme, std::unique_ptr<ClipperParameters> settings, std::unique_ptr<SoftGainCurveOGL> curve)
        : OneDisplayScene<SoftGainCurveOGL> (scheme, 160, 160, std::move (curve)), parameters (std::move (settings))
    {
    }
    // Derived members die before the base class, so without this reset the parameters would be
    // gone while the curve still pointed at them. The base destructor's own reset then finds
    // nothing left to do.
    ~CurveScene() override { display.reset(); }
    std::unique_ptr<ClipperParameters> parameters;
};

std::unique_ptr<DisplayScene> makeCurveScene (RecordedChannels& channels, int scheme, bool openGL)
{
    // Held on the heap so that moving the unique_ptr into the scene leaves the fields at the
    // addresses the curve was given.
    auto parameters = std::make_unique<ClipperParameters>();
    auto curve = std::make_unique<SoftGainCurveOGL> (parameters->asDisplayParameters(), nullptr);
    curve->setOpenGLMode (openGL);
    curve->addSource (&channels.clipperInput, schemeColour (scheme, OrvaneLookAndFeel::meterGradient2ColourId));
    curve->addSource (&channels.clipperOutput, schemeColour (scheme, OrvaneLookAndFeel::meterGradient2ColourId));
    return std::make_unique<CurveScene> (scheme, std::move (parameters), std::move (curve));
}

std::unique_ptr<DisplayScene> makeTickScene (RecordedChannels& channels, int scheme)
{
    auto meter = std::make_unique<TickMeter> (TickMeter::scaleOnLeft, nullptr, nullptr);
    meter->addChannel (channels.broadband[0].get(), 0, false, false, 0);
    meter->addChannel (channels.broadband[0].get(), 0, true, false, 0);
    meter->addChannel (channels.broadband[1].get(), 1, false, false, 0);
    meter->addChannel (channels.broadband[1].get(), 1, true, false, 0);
    // Reads reduction[2], so the recording needs at least three bands.
    meter->addChannel (channels.reduction[2].get(), 2, false, true, 3);
    return std::make_unique<OneDisplayScene<TickMeter>> (scheme, 110, 260, std::move (meter));
}

class FilterbankScene : public DisplayScene
{
public:
    FilterbankScene (TestFilterbankProcessor& processor, int scheme) : rootComponent (scheme), display (processor, timers)
    {
        rootComponent.setSize (810, 230);
        // The display must stay the root's first child: the software test fetches child 0 and
        // ticks it to bring in the processor's parameters before drawing.
        rootComponent.addAndMakeVisible (display);
        display.setBounds (rootComponent.getLocalBounds());
        // Without a cached image, a snapshot paints the display afresh.
        display.setBufferedToImage (false);
        display.setHoveredBand (4);
        rootComponent.sendLookAndFeelChange();
    }
    juce::Component& root() override { return rootComponent; }

    SceneRoot rootComponent;
    // Declared before the display, which takes it in its constructor, so it is built earlier and
    // destroyed later.
    ManagedTimerSource timers;
    FilterbankDisplay display;
};

// Puts the axis labels, lines, arrows and brackets side by side in one 300 by 200 picture, at
// fixed positions, so one reference image per scheme covers them.
class AxesScene : public DisplayScene
{
public:
    explicit AxesScene (int scheme) : rootComponent (scheme)
    {
        rootComponent.setSize (300, 200);
        const float frequencies[] = { 60.0f, 180.0f, 520.0f, 1500.0f, 4400.0f, 12800.0f };
        freq.setBounds (0, 0, 300, 24);
        freq.setFrequencies (frequencies, 6);
        time.setBounds (0, 30, 300, 22);
        time.addSecondLabels();
        xAxis.setBounds (0, 58, 300, 22);
        for (const auto& [text, value] :
             { std::pair<const char*, float> { "0 Hz", 0.0f }, { "1 kHz", 0.262f }, { "20 kHz", 1.0f } })
            xAxis.addLabel (text, value);
        yAxis.setBounds (0, 86, 60, 110);
        yLeft.setBounds (240, 86, 60, 110);
        yLeft.labelsLeft = true;
        for (auto* axis : { &yAxis, &yLeft })
            for (const auto& [text, value] :
                 { std::pair<const char*, float> { "0", 1.0f }, { "-12", 0.6f }, { "-48", 0.2f }, { "-inf", 0.0f } })
                axis->addLabel (5, text, value);
        horizontal.setBounds (70, 90, 160, 7);
        vertical.setBounds (145, 100, 7, 90);
        arrow.setBounds (70, 110, 60, 12);
        up.setBounds (100, 130, 12, 40);
        up.direction = ArrowComponent::up;
        for (int i = 0; i < 4; ++i)
        {
            brackets[static_cast<size_t> (i)].kind = i;
            brackets[static_cast<size_t> (i)].colourMix = 0.5f;
            // Two by two grid with 6 pixel gaps: i = 3 lands at x = 198, y = 152 and ends at 230
            // by 188, clear of the left-labelled axis at x = 240.
            brackets[static_cast<size_t> (i)].setBounds (160 + (i % 2) * 38, 110 + (i / 2) * 42, 32, 36);
        }
        for (auto* c : std::initializer_list<juce::Component*> { &freq, &time, &xAxis, &yAxis, &yLeft, &horizontal, &vertical,
                                                                 &arrow, &up })
            rootComponent.addAndMakeVisible (c);
        for (auto& b : brackets)
            rootComponent.addAndMakeVisible (b);
        // Sent last, because it reaches the children present at the time of the call.
        rootComponent.sendLookAndFeelChange();
    }
    juce::Component& root() override { return rootComponent; }

    // Declared first so that it is destroyed last, after the children it lists without owning.
    SceneRoot rootComponent;
    FreqLabelComponent freq { nullptr };
    TimeAxisLabelComponent time { nullptr };
    XAxisLabelComponent xAxis { 5, 5, 12, 0.25f, nullptr };
    YAxisLabelComponent yAxis { 0.25f, nullptr }, yLeft { 0.5f, nullptr };
    HorizontalLine horizontal;
    VerticalLine vertical;
    ArrowComponent arrow, up;
    std::array<Bracket, 4> brackets;
};
} // namespace

RecordedChannels::RecordedChannels()
{
    for (int b = 0; b < numBands; ++b)
    {
        auto in = std::make_unique<DisplayChannelDB> (ringLength, samplesPerEntry, 0.0f);
        auto out = std::make_unique<DisplayChannelDB> (ringLength, samplesPerEntry, 0.0f);
        auto gr = std::make_unique<DisplayChannelDB> (ringLength, samplesPerEntry, 0.0f);
        record (*in, recordedSamples, [b] (int n) { return programme (b, n, 1.0f); });
        // The output is the input held under −20 dB, and the reduction what that took.
        record (*out, recordedSamples, [b] (int n) { return juce::jlimit (-0.1f, 0.1f, programme (b, n, 1.0f)); });
        record (*gr, recordedSamples, [b] (int n) {
            // Gain that brings the sample down to the 0.1 limit: 0.4 gives 0.25, and anything at
            // or below 0.1 gives 1. The comparison also keeps a zero sample out of the division.
            const auto x = std::abs (programme (b, n, 1.0f));
            return x > 0.1f ? 0.1f / x : 1.0f;
        });
        input.push_back (std::move (in));
        output.push_back (std::move (out));
        reduction.push_back (std::move (gr));
    }
    for (int c = 0; c < 2; ++c)
    {
        auto level = std::make_unique<DisplayChannelDB> (ringLength, samplesPerEntry, 0.0f);
        // Sums bands 0 and 3. Channel 1 reads band 3 1000 samples ahead, about 21 ms, so the two
        // channels differ.
        record (*level, recordedSamples, [c] (int n) { return programme (0, n, 1.2f) + programme (3, n + 1000 * c, 1.0f); });
        broadband.push_back (std::move (level));
    }
    // Short, nearly steady streams: the input steps through 0.600 to 0.612 and the output through
    // 0.500 to 0.508.
    record (clipperInput, 64, [] (int n) { return 0.6f + 0.002f * static_cast<float> (n % 7); });
    record (clipperOutput, 64, [] (int n) { return 0.5f + 0.002f * static_cast<float> (n % 5); });
}

const std::vector<SceneKind>& displaySceneKinds()
{
    // Built once on first use, so the returned reference stays valid. The names become part of the
    // image file names, as in bar-meter-orvane.png, so renaming a kind needs its references
    // renamed too. The flag after the name decides whether the OpenGL test runs the kind;
    // factories marked false ignore the OpenGL argument.
    static const std::vector<SceneKind> kinds = {
        { "bar-meter", true,
          [] (RecordedChannels& c, TestFilterbankProcessor&, int s, bool gl) { return makeBarScene (c, s, gl); } },
        { "waveform", true,
          [] (RecordedChannels& c, TestFilterbankProcessor&, int s, bool gl) { return makeWaveformScene (c, s, gl); } },
        { "gain-curve", true,
          [] (RecordedChannels& c, TestFilterbankProcessor&, int s, bool gl) { return makeCurveScene (c, s, gl); } },
        { "tick-meter", false, [] (RecordedChannels& c, TestFilterbankProcessor&, int s, bool) { return makeTickScene (c, s); } },
        { "filter-bank", false,
          [] (RecordedChannels&, TestFilterbankProcessor& p, int s, bool) -> std::unique_ptr<DisplayScene> {
              return std::make_unique<FilterbankScene> (p, s);
          } },
        { "axes-and-decorations", false,
          [] (RecordedChannels&, TestFilterbankProcessor&, int s, bool) -> std::unique_ptr<DisplayScene> {
              return std::make_unique<AxesScene> (s);
          } },
    };
    return kinds;
}
