// The saturator's editor: how long it takes from its constructor to its first drawn
// frame, how much of the message thread its meters (the two level columns, the gain
// reduction bar and the waveform) take per second of 48 kHz audio, and whether an open
// editor costs the audio thread anything; in software and through OpenGL (llvmpipe
// under Xvfb). Needs an X display.
#include "EditorBenchSupport.h"
#include "FervidaProcessor.h"
#include "editor/FervidaEditor.h"
#include "editor/FervidaMainPage.h"

namespace
{
std::unique_ptr<FervidaProcessor> makeFervida (bool openGL)
{
    auto p = editor_bench::makeProcessor<FervidaProcessor> (openGL, FervidaMainPage::seenTutorialKey);
    editor_bench::setPlain (*p, "metertypeselect", 1.0f); // the waveform view
    editor_bench::setPlain (*p, "clipperdrive2", 18.0f);
    editor_bench::setPlain (*p, "antialiasing", 1.0f);
    return p;
}
} // namespace

int main (int argc, char** argv)
{
    editor_bench::registerEditorBenchmarks<FervidaEditor> (&makeFervida);
    return editor_bench::run (argc, argv);
}
