// Every page of the transient shaper's editor opened at the scales 0.5, 1 and 2 and resized by
// the host through every 0.05 between, in the three colour schemes: no text wider or
// taller than its box, none drawn over another.
#include "PercivoProcessor.h"
#include "editor/PercivoEditor.h"
#include "editor/PercivoMainPage.h"
#include "editor/EveryPageTextFit.h"

TEST (PercivoTextFit, EveryPageShowsEveryTextWholeAndApartAtEveryScale)
{
    const std::vector<EditorView> views { makeView ("filter bank", { { "page", 0.0f } }),
                                          makeView ("transient", { { "page", 1.0f } }) };
    expectTextsFitOnEveryView<PercivoProcessor, PercivoEditor, PercivoMainPage> (views, 1000.0f, {});
}
