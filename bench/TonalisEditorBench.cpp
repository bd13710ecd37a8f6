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
std::unique_ptr<TonalisProcessor> makeTonalis (bool openGL)
{
    auto p = editor_bench::makeProcessor<TonalisProcessor> (openGL, TonalisMainPage::seenTutorialKey);
    editor_bench::setPlain (*p, "numfilters", 25.0f); // 26 bands
    return p;
}
} // namespace

int main (int argc, char** argv)
{
    editor_bench::registerEditorBenchmarks<TonalisEditor> (&makeTonalis);
    return editor_bench::run (argc, argv);
}
