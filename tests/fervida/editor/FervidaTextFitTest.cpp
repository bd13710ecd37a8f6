// Every page of the saturator's editor at the scales 0.5, 1 and 2 in the three colour
// schemes: no text wider than its box, none drawn over another.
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
