// The transient shaper's editor: how long it takes from its constructor to its first
// drawn frame, how much of the message thread its meters (the two level columns, the 26
// scrolling band traces and the band bars behind the faders) take per second of 48 kHz
// audio, and whether an open editor costs the audio thread anything; in software and
// through OpenGL (llvmpipe under Xvfb). Needs an X display.
#include "EditorBenchSupport.h"
#include "PercivoProcessor.h"
#include "editor/PercivoEditor.h"
#include "editor/PercivoMainPage.h"

namespace
{
std::unique_ptr<PercivoProcessor> makePercivo (bool openGL)
{
    auto p = editor_bench::makeProcessor<PercivoProcessor> (openGL, PercivoMainPage::seenTutorialKey);
    editor_bench::setPlain (*p, "numfilters", 25.0f); // 26 bands
    editor_bench::setPlain (*p, "page", 1.0f);        // the per-band page with its bars
    return p;
}
} // namespace

int main (int argc, char** argv)
{
    editor_bench::registerEditorBenchmarks<PercivoEditor> (&makePercivo);
    return editor_bench::run (argc, argv);
}
