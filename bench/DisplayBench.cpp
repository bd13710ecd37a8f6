// The editor's meters at work: one 50 ms tick of a full meter set (two tick meters,
// 26 bands of three bars, three waveform traces, the clipper curve and the filter-bank
// display) on the message thread, and one frame of it at UI scales 1 and 2, painted
// in software and drawn through OpenGL (Mesa's llvmpipe under Xvfb).
//
// Needs an X display (DISPLAY); the OpenGL benchmarks are skipped without a context.
#include "core/MessagePump.h"
#include "core/TestProcessors.h"

#include <core/meters/DisplayChannel.h>
#include <editor/displays/BarMeterDisplayOGL.h>
#include <editor/displays/FilterbankDisplay.h>
#include <editor/displays/SoftGainCurveOGL.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/WaveformDisplayOGL.h>
#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>
#include <cmath>

namespace
{
constexpr int samplesPerTick = 2400; // 50 ms at 48 kHz

/** Every meter of a limiter's main page over channels an audio thread would write. */
class MeterPanel : public juce::Component
{
public:
    explicit MeterPanel (bool openGL)
        : bars (nullptr, &ticks), waveform (&ticks, nullptr, nullptr, nullptr), input (TickMeter::scaleOnLeft, &ticks, nullptr),
          output (TickMeter::scaleOnRight, &ticks, nullptr), curve (curveParameters(), &ticks), filterbank (processor, ticks)
    {
        setLookAndFeel (&lookAndFeel);
        lookAndFeel.setColourScheme (1);
        for (int i = 0; i < 3 * 26 + 6; ++i)
            channels.push_back (std::make_unique<DisplayChannelDB> (512, 128, 0.0f));
        bars.setRangeWithSkew (-80.0f, 0.0f, 0.96f);
        for (int band = 0; band < 26; ++band)
            for (int k = 0; k < 3; ++k)
                bars.addBandSource (channel (3 * band + k), juce::Colours::orange, k == 2 ? 1 : 0, band, true, 0.45f,
                                    0.05f + 0.225f * static_cast<float> (k));
        waveform.setRangeWithSkew (-60.0f, 0.0f, 0.5f);
        for (int k = 0; k < 3; ++k)
            waveform.addLabelledSource (channel (78 + k), juce::Colours::cyan, k == 0 ? "In" : k == 1 ? "Out" : "GR", k);
        input.addChannel (channel (78), 0, false, false, 0);
        input.addChannel (channel (79), 0, true, false, 0);
        input.addChannel (channel (80), 1, false, false, 0);
        input.addChannel (channel (81), 1, true, false, 0);
        output.addChannel (channel (82), 0, false, true, 3);
        output.addChannel (channel (83), 1, false, false, 0);
        output.addChannel (channel (78), 1, true, false, 0);
        curve.addSource (&clipIn, juce::Colours::red);
        curve.addSource (&clipOut, juce::Colours::red);
        for (auto* gl : { static_cast<juce::Component*> (&bars), static_cast<juce::Component*> (&waveform),
                          static_cast<juce::Component*> (&curve) })
            addAndMakeVisible (gl);
        bars.setOpenGLMode (openGL);
        waveform.setOpenGLMode (openGL);
        curve.setOpenGLMode (openGL);
        addAndMakeVisible (input);
        addAndMakeVisible (output);
        addAndMakeVisible (filterbank);
        setSize (1000, 752);
        sendLookAndFeelChange();
    }

    ~MeterPanel() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId)); }
    void resized() override
    {
        input.setBounds (0, 0, 90, 500);
        output.setBounds (910, 0, 90, 500);
        bars.setBounds (100, 0, 800, 250);
        waveform.setBounds (100, 260, 600, 240);
        curve.setBounds (710, 260, 190, 190);
        filterbank.setBounds (100, 510, 800, 230);
    }

    /** What the audio thread writes in one tick. */
    void writeOneTick()
    {
        for (auto& c : channels)
            for (int n = 0; n < samplesPerTick; ++n)
                c->pushValue (0.3f * std::sin (phase += 0.031f));
        for (int n = 0; n < 8; ++n)
            clipIn.pushValue (0.6f), clipOut.pushValue (0.5f);
    }

    void drawOpenGL()
    {
        bars.renderOpenGL();
        waveform.renderOpenGL();
        curve.renderOpenGL();
    }

    /** Puts every OpenGL display on the surface, as the editor's tick does. */
    void tickDisplays() { ticks.timerCallback(); }

    ManagedTimerSource ticks;

private:
    SoftGainCurveOGL::Parameters curveParameters()
    {
        SoftGainCurveOGL::Parameters p;
        p.drive = &drive, p.driveOn = &on, p.shape = &shape, p.shapeOn = &on;
        return p;
    }
    DisplayChannelDB* channel (int i) { return channels[static_cast<size_t> (i)].get(); }

    OrvaneLookAndFeel lookAndFeel { nullptr };
    ScopedTestHome home;
    TestFilterbankProcessor processor;
    juce::AudioParameterFloat drive { "drive", "Drive", 0.0f, 24.0f, 6.0f };
    juce::AudioParameterFloat shape { "shape", "Shape", 0.0f, 100.0f, 30.0f };
    juce::AudioParameterBool on { "on", "On", true };
    std::vector<std::unique_ptr<DisplayChannelDB>> channels;
    DisplayChannel clipIn { 32, 1, 0.0f }, clipOut { 32, 1, 0.0f };
    float phase = 0.0f;
    BarMeterDisplayOGL bars;
    WaveformDisplayOGL waveform;
    TickMeter input, output;
    SoftGainCurveOGL curve;
    FilterbankDisplay filterbank;
};

/** Every display's tick callback on a software panel, one tick of meter data written
    untimed before each; with painted, also the paint of the whole panel that its repaints
    ask for. */
void runTicks (benchmark::State& state, bool painted)
{
    MeterPanel panel (false);
    for (auto _ : state)
    {
        state.PauseTiming();
        panel.writeOneTick();
        state.ResumeTiming();
        panel.ticks.timerCallback();
        if (painted)
        {
            auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
            benchmark::DoNotOptimize (image);
        }
    }
}

/** Message-thread cost of one tick: every display's tick callback, then the paint of
    the whole panel that its repaints ask for (software mode). */
void tickWithAllMeters (benchmark::State& state)
{
    runTicks (state, true);
}
BENCHMARK (tickWithAllMeters)->Unit (benchmark::kMillisecond);

/** The tick callbacks alone, without the paint they cause. */
void tickCallbacksOnly (benchmark::State& state)
{
    runTicks (state, false);
}
BENCHMARK (tickCallbacksOnly)->Unit (benchmark::kMicrosecond);

/** One software frame of the panel at a UI scale (the argument, in tenths). */
void softwareFrame (benchmark::State& state)
{
    MeterPanel panel (false);
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        panel.writeOneTick();
        state.ResumeTiming();
        auto image = panel.createComponentSnapshot (panel.getLocalBounds(), true, scale);
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (softwareFrame)->Arg (10)->Arg (20)->Unit (benchmark::kMillisecond);

/** Draws the panel's OpenGL displays in every frame and times the frames. */
class FrameTimer : public juce::OpenGLRenderer
{
public:
    explicit FrameTimer (MeterPanel& p) : panel (p) {}
    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override {}
    void renderOpenGL() override
    {
        using namespace juce::gl;
        const auto start = std::chrono::steady_clock::now();
        glClearColor (0, 0, 0, 1);
        glClear (GL_COLOR_BUFFER_BIT);
        panel.drawOpenGL();
        glFinish();
        displaysSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        frames.fetch_add (1);
    }

    MeterPanel& panel;
    std::atomic<int> frames { 0 };
    std::atomic<double> displaysSeconds { 0.0 };
};

/** One OpenGL frame at a UI scale: the displays drawn by OpenGL, the rest of the panel
    painted by JUCE's OpenGL component renderer, measured from the request to the
    frame's end. The counter "displays_ms" is the displays' own share. */
void openGLFrame (benchmark::State& state)
{
    const auto scale = static_cast<float> (state.range (0)) / 10.0f;
    juce::Desktop::getInstance().setGlobalScaleFactor (scale);
    {
        MeterPanel panel (true);
        panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        panel.setVisible (true);
        panel.tickDisplays();
        FrameTimer timer (panel);
        juce::OpenGLContext context;
        context.setRenderer (&timer);
        context.setComponentPaintingEnabled (true);
        context.setContinuousRepainting (false);
        context.attachTo (panel);
        if (! pumpMessagesUntil (
                [&] {
                    context.triggerRepaint();
                    return timer.frames.load() > 2;
                },
                10000))
        {
            state.SkipWithError ("no OpenGL context");
        }
        else
        {
            double displaysTotal = 0.0;
            for (auto _ : state)
            {
                panel.writeOneTick();
                const auto before = timer.frames.load();
                const auto start = std::chrono::steady_clock::now();
                panel.repaint();
                context.triggerRepaint();
                pumpMessagesUntil ([&] { return timer.frames.load() > before; }, 5000);
                // The next frame can only start once this one is composed and swapped.
                context.triggerRepaint();
                pumpMessagesUntil ([&] { return timer.frames.load() > before + 1; }, 5000);
                state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / 2.0);
                displaysTotal += timer.displaysSeconds.load();
            }
            state.counters["displays_ms"] =
                benchmark::Counter (1000.0 * displaysTotal / static_cast<double> (state.iterations()));
        }
        context.detach();
        panel.removeFromDesktop();
    }
    juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
}
BENCHMARK (openGLFrame)->Arg (10)->Arg (20)->UseManualTime()->Unit (benchmark::kMillisecond);

juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

// Windows go on an X display here: JUCE sets up its X error handling only for an
// application, so the program presents itself as one before JUCE starts.
int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
