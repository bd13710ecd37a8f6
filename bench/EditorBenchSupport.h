#pragma once

// What the products' editor benchmarks share: a processor prepared at 48 kHz, an editor
// opened to its first frame, 48 kHz audio at its real pace on a thread of its own, and
// the thread CPU clock. Needs an X display.
#include "core/MessagePump.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace editor_bench
{
inline double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
}

template <typename Processor> void setPlain (Processor& p, const juce::String& id, float plain)
{
    auto* parameter = p.parameterTree->getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

/** A product processor with its tour marked as seen, OpenGL as asked, prepared for
    stereo 48 kHz in 512-sample blocks. */
template <typename Processor> std::unique_ptr<Processor> makeProcessor (bool openGL, const char* seenTutorialKey)
{
    auto p = std::make_unique<Processor>();
    p->settingsFile.setValue (seenTutorialKey, true);
    setPlain (*p, "useOGL", openGL ? 1.0f : 0.0f);
    p->setPlayConfigDetails (p->getTotalNumInputChannels(), 2, 48000.0, 512);
    p->prepareToPlay (48000.0, 512);
    return p;
}

/** The editor on the desktop, once its pages are built and its first frame drawn. */
template <typename Editor, typename Processor> std::unique_ptr<Editor> openEditor (Processor& p)
{
    auto editor = std::make_unique<Editor> (p);
    editor->setVisible (true);
    editor->addToDesktop (0);
    pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; }, 10000);
    if (auto* peer = editor->getPeer())
        peer->performAnyPendingRepaintsNow();
    return editor;
}

/** Audio at the pace of a 48 kHz stream in 512-sample blocks, noise at about −10 dBFS
    on every input channel, adding up its own thread's processing time. */
class PacedAudio
{
public:
    explicit PacedAudio (juce::AudioProcessor& p) : processor (p)
    {
        thread = std::thread ([this] {
            juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 512);
            juce::MidiBuffer midi;
            juce::Random random (3);
            auto next = std::chrono::steady_clock::now();
            while (running.load())
            {
                for (int c = 0; c < buffer.getNumChannels(); ++c)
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
    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<double> cpuSeconds { 0.0 };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

/** Constructor to first frame, editors opened and closed one after another. */
template <typename Editor, typename Processor> void openToFirstFrame (benchmark::State& state, Processor& processor)
{
    for (auto _ : state)
    {
        auto editor = openEditor<Editor> (processor);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        pumpMessages (50);
        state.ResumeTiming();
    }
}

/** Message-thread CPU milliseconds per second of audio with the editor's meters running. */
template <typename Editor, typename Processor> void messageThreadCpu (benchmark::State& state, Processor& processor)
{
    auto editor = openEditor<Editor> (processor);
    PacedAudio audio (processor);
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
}

/** The audio thread's time per 512-sample block, the editor open or not. */
template <typename Editor, typename Processor>
void audioThreadCpu (benchmark::State& state, Processor& processor, bool editorOpen)
{
    std::unique_ptr<Editor> editor;
    if (editorOpen)
        editor = openEditor<Editor> (processor);
    double perBlock = 0.0;
    for (auto _ : state)
    {
        PacedAudio audio (processor);
        pumpMessages (2000);
        perBlock = audio.cpuPerBlock();
    }
    state.counters["audioUsPerBlock"] = perBlock * 1e6;
}

/** Registers a product's three editor benchmarks, each in software and through OpenGL:
    open to first frame, message-thread CPU with the meters running, and audio-thread CPU
    per block with the editor closed or open. make (openGL) builds the prepared processor. */
template <typename Editor, typename Processor> void registerEditorBenchmarks (std::unique_ptr<Processor> (*make) (bool openGL))
{
    const auto mode = [] (bool openGL) { return std::string (openGL ? "OpenGL" : "software"); };
    for (const auto openGL : { false, true })
    {
        benchmark::RegisterBenchmark (("EditorOpenToFirstFrame/" + mode (openGL)).c_str(),
                                      [=] (benchmark::State& state) {
                                          auto processor = make (openGL);
                                          openToFirstFrame<Editor> (state, *processor);
                                      })
            ->Unit (benchmark::kMillisecond)
            ->Iterations (5);
        benchmark::RegisterBenchmark (("MessageThreadCpuWithMetersRunning/" + mode (openGL)).c_str(),
                                      [=] (benchmark::State& state) {
                                          auto processor = make (openGL);
                                          messageThreadCpu<Editor> (state, *processor);
                                      })
            ->Unit (benchmark::kMillisecond)
            ->Iterations (1);
        for (const auto open : { false, true })
            benchmark::RegisterBenchmark (
                ("AudioThreadCpuPerBlock/" + mode (openGL) + (open ? "/editor open" : "/editor closed")).c_str(),
                [=] (benchmark::State& state) {
                    auto processor = make (openGL);
                    audioThreadCpu<Editor> (state, *processor, open);
                })
                ->Unit (benchmark::kMillisecond)
                ->Iterations (1);
    }
}

inline juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}

/** The benchmarks' main: JUCE sets up Xlib's threads and error handlers only for an application. */
inline int run (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
} // namespace editor_bench
