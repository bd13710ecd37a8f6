// Every page of the saturator's editor opened at the scales 0.5, 1 and 2 and resized by
// the host through every 0.05 between, in the three colour schemes: no text wider or
// taller than its box, none drawn over another.
#include "FervidaProcessor.h"
#include "editor/FervidaEditor.h"
#include "editor/FervidaMainPage.h"
#include "editor/EveryPageTextFit.h"

TEST (FervidaTextFit, EveryPageShowsEveryTextWholeAndApartAtEveryScale)
{
    const std::vector<EditorView> views { makeView ("gain curve", { { "metertypeselect", 0.0f } }),
                                          makeView ("waveform", { { "metertypeselect", 1.0f } }) };
    expectTextsFitOnEveryView<FervidaProcessor, FervidaEditor, FervidaMainPage> (views, 767.0f, {});
}
