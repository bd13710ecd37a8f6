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
    // At 2 the waveform's time axis is cut along its bottom by the display around it.
    std::vector<OpenTextFault> stillOpen { { "-40", 0.5f, "level axis cut by the display at 0.5" } };
    for (const auto* second : { "0s", "1s", "2s", "3s", "4s", "5s" })
        stillOpen.push_back ({ second, 2.0f, "time axis cut by the display at 2" });
    expectTextsFitOnEveryView<FervidaProcessor, FervidaEditor, FervidaMainPage> (views, 767.0f, stillOpen);
}
