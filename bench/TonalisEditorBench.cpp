// The equaliser's editor: how long it takes from its constructor to its first drawn
// frame, how much of the message thread its meters (the two level columns and the 52
// band bars behind the faders) take per second of 48 kHz audio, and whether an open
// editor costs the audio thread anything; in software and through OpenGL (llvmpipe
// under Xvfb). Needs an X display.
#include "EditorBenchSupport.h"
#include "TonalisProcessor.h"
#include "editor/TonalisEditor.h"
#include "editor/TonalisMainPage.h"

namespace
{
using namespace editor_bench;

std::unique_ptr<TonalisProcessor> makeTonalis (bool openGL)
{
    auto p = makeProcessor<TonalisProcessor> (openGL, TonalisMainPage::seenTutorialKey);
    setPlain (*p, "numfilters", 25.0f); // 26 bands
    return p;
}

const char* modeName (bool openGL)
{
    return openGL ? "OpenGL" : "software";
}

void EditorOpenToFirstFrame (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeTonalis (openGL);
    openToFirstFrame<TonalisEditor> (state, *processor);
    state.SetLabel (modeName (openGL));
}

void MessageThreadCpuWithMetersRunning (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeTonalis (openGL);
    messageThreadCpu<TonalisEditor> (state, *processor);
    state.SetLabel (modeName (openGL));
}

/** Range 1: the editor closed (0) or open. */
void AudioThreadCpuPerBlock (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeTonalis (openGL);
    audioThreadCpu<TonalisEditor> (state, *processor, state.range (1) != 0);
    state.SetLabel (
        (juce::String (modeName (openGL)) + (state.range (1) != 0 ? ", editor open" : ", editor closed")).toStdString());
}
} // namespace

BENCHMARK (EditorOpenToFirstFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (MessageThreadCpuWithMetersRunning)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (AudioThreadCpuPerBlock)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return editor_bench::run (argc, argv);
}
