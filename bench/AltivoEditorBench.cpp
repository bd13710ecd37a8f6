// The limiter's editor: how long it takes from its constructor to its first drawn
// frame, how much of the message thread its meters take per second of 48 kHz audio,
// and whether an open editor costs the audio thread anything; in software and through
// OpenGL (llvmpipe under Xvfb). Needs an X display.
#include "AltivoProcessor.h"
#include "EditorBenchSupport.h"
#include "editor/AltivoEditor.h"

namespace
{
using namespace editor_bench;

std::unique_ptr<AltivoProcessor> makeAltivo (bool openGL)
{
    return makeProcessor<AltivoProcessor> (openGL, "hasSeenAltivoTutorial");
}

const char* modeName (bool openGL)
{
    return openGL ? "OpenGL" : "software";
}

void EditorOpenToFirstFrame (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeAltivo (openGL);
    openToFirstFrame<AltivoEditor> (state, *processor);
    state.SetLabel (modeName (openGL));
}

/** Range 1: the meter view (0 input/output, 1 gain reduction, 2 filter bank). */
void MessageThreadCpuWithMetersRunning (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeAltivo (openGL);
    setPlain (*processor, "meterselect", static_cast<float> (state.range (1)));
    setPlain (*processor, "numfilters", 25.0f);
    messageThreadCpu<AltivoEditor> (state, *processor);
    state.SetLabel (modeName (openGL));
}

/** Range 1: the editor closed (0) or open. */
void AudioThreadCpuPerBlock (benchmark::State& state)
{
    const auto openGL = state.range (0) != 0;
    auto processor = makeAltivo (openGL);
    setPlain (*processor, "numfilters", 25.0f);
    audioThreadCpu<AltivoEditor> (state, *processor, state.range (1) != 0);
    state.SetLabel (
        (juce::String (modeName (openGL)) + (state.range (1) != 0 ? ", editor open" : ", editor closed")).toStdString());
}
} // namespace

BENCHMARK (EditorOpenToFirstFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (MessageThreadCpuWithMetersRunning)
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
BENCHMARK (AudioThreadCpuPerBlock)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->Iterations (1);

int main (int argc, char** argv)
{
    return editor_bench::run (argc, argv);
}
