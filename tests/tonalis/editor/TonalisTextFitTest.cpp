// Every page of the equaliser's editor opened at the scales 0.5, 1 and 2 and resized by
// the host through every 0.05 between, in the three colour schemes: no text wider or
// taller than its box, none drawn over another.
#include "TonalisProcessor.h"
#include "editor/TonalisEditor.h"
#include "editor/TonalisMainPage.h"
#include "editor/EveryPageTextFit.h"

TEST (TonalisTextFit, EveryPageShowsEveryTextWholeAndApartAtEveryScale)
{
    const std::vector<EditorView> views { makeView ("main", {}) };
    expectTextsFitOnEveryView<TonalisProcessor, TonalisEditor, TonalisMainPage> (views, 940.0f, {});
}
