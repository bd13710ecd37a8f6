// A product's own editor: how long it takes from its constructor to its first drawn
// frame, how much of the message thread its meters take per second of 48 kHz audio,
// and whether an open editor costs the audio thread anything; in software and through
// OpenGL (llvmpipe under Xvfb). Needs an X display.
// Built once per product, from its shared-code library: VIEW_PARAMETER names the
// parameter that chooses the main page's meter view and VIEW_COUNT how many it has;
// HEAVY_SETTINGS ("id=plain,...", may be empty) sets the product at its busiest.
#include "core/MessagePump.h"

#include <core/processor/OrvaneAudioProcessor.h>
#include <editor/ScalableMultiPageOpenGLEditor.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
}

void setPlain (OrvaneAudioProcessor& p, const juce::String& id, float plain)
{
    auto* parameter = p.parameterTree->getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void setHeavy (OrvaneAudioProcessor& p)
{
    for (const auto& setting : juce::StringArray::fromTokens (HEAVY_SETTINGS, ",", {}))
        setPlain (p, setting.upToFirstOccurrenceOf ("=", false, false),
                  setting.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
}

std::unique_ptr<OrvaneAudioProcessor> makeProcessor (bool openGL)
{
    std::unique_ptr<OrvaneAudioProcessor> p (dynamic_cast<OrvaneAudioProcessor*> (createPluginFilter()));
    p->settingsFile.setValue ("hasSeen" ORVANE_PRODUCT_FOLDER_NAME "Tutorial", true);
    setPlain (*p, "useOGL", openGL ? 1.0f : 0.0f);
    p->setPlayConfigDetails (2, 2, 48000.0, 512);
    p->prepareToPlay (48000.0, 512);
    return p;
}

std::unique_ptr<ScalableMultiPageOpenGLEditor> openEditor (OrvaneAudioProcessor& p)
{
    std::unique_ptr<ScalableMultiPageOpenGLEditor> editor (dynamic_cast<ScalableMultiPageOpenGLEditor*> (p.createEditor()));
    editor->setVisible (true);
    editor->addToDesktop (0);
    pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; }, 10000);
    if (auto* peer = editor->getPeer())
        peer->performAnyPendingRepaintsNow();
    return editor;
}

/** Audio at the pace of a 48 kHz stream in 512-sample blocks, noise at about −10 dBFS,
    adding up its own thread's processing time. */
class PacedAudio
{
public:
    explicit PacedAudio (OrvaneAudioProcessor& p) : processor (p)
    {
        thread = std::thread ([this] {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            juce::Random random (3);
            auto next = std::chrono::steady_clock::now();
            while (running.load())
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample (c, i, random.nextFloat() * 0.6f - 0.3f);
                const auto before = threadCpuSeconds();
                processor.processBlock (buffer, midi);
                cpuSeconds.store (cpuSeconds.load() + threadCpuSeconds() - before);
                blocks.fetch_add (1);
                next += std::chrono::microseconds (10667);
                std::this_thread::sleep_until (next);
            }
        });
    }
    ~PacedAudio()
    {
        running = false;
        thread.join();
    }
    double cpuPerBlock() const { return cpuSeconds.load() / std::max (1, blocks.load()); }

private:
    OrvaneAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<double> cpuSeconds { 0.0 };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

void EditorOpenToFirstFrame (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeProcessor (openGL);
    for (auto _ : state)
    {
        auto editor = openEditor (*processor);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        pumpMessages (50);
        state.ResumeTiming();
    }
    state.SetLabel (openGL ? "OpenGL" : "software");
}

/** Message-thread CPU time per second with the main page's meters running. Range 1:
    the meter view (the value of VIEW_PARAMETER). */
void MessageThreadCpuWithMetersRunning (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeProcessor (openGL);
    setPlain (*processor, VIEW_PARAMETER, static_cast<float> (state.range (1)));
    setHeavy (*processor);
    auto editor = openEditor (*processor);
    PacedAudio audio (*processor);
    pumpMessages (500);
    double cpu = 0.0, wall = 0.0;
    for (auto _ : state)
    {
        const auto startCpu = threadCpuSeconds();
        const auto startWall = juce::Time::getMillisecondCounterHiRes();
        pumpMessages (2000);
        cpu += threadCpuSeconds() - startCpu;
        wall += (juce::Time::getMillisecondCounterHiRes() - startWall) / 1000.0;
    }
    state.counters["msgCpuMsPerSec"] = 1000.0 * cpu / wall;
    state.SetLabel (openGL ? "OpenGL" : "software");
}

/** The audio thread's time per 512-sample block with the editor closed (range 1 = 0) or open. */
void AudioThreadCpuPerBlock (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeProcessor (openGL);
    setHeavy (*processor);
    std::unique_ptr<ScalableMultiPageOpenGLEditor> editor;
    if (state.range (1) != 0)
        editor = openEditor (*processor);
    double perBlock = 0.0;
    for (auto _ : state)
    {
        PacedAudio audio (*processor);
        pumpMessages (2000);
        perBlock = audio.cpuPerBlock();
    }
    state.counters["audioUsPerBlock"] = perBlock * 1e6;
    state.SetLabel ((juce::String (openGL ? "OpenGL" : "software") + (editor != nullptr ? ", editor open" : ", editor closed"))
                        .toStdString());
}

std::vector<int64_t> meterViews()
{
    std::vector<int64_t> views;
    for (int64_t v = 0; v < VIEW_COUNT; ++v)
        views.push_back (v);
    return views;
}
} // namespace

BENCHMARK (EditorOpenToFirstFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (MessageThreadCpuWithMetersRunning)
    ->ArgsProduct ({ { 0, 1 }, meterViews() })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK (AudioThreadCpuPerBlock)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    // JUCE sets up Xlib's threads and error handlers only for an application.
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
