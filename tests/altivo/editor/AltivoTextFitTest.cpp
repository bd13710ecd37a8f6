// Every page of the limiter's editor opened at the scales 0.5, 1 and 2 and resized by
// the host through every 0.05 between, in the three colour schemes: no text wider or
// taller than its box, none drawn over another.
#include "AltivoProcessor.h"
#include "editor/AltivoEditor.h"
#include "editor/AltivoMainPage.h"
#include "editor/EveryPageTextFit.h"

TEST (AltivoTextFit, EveryPageShowsEveryTextWholeAndApartAtEveryScale)
{
    // The five parameter pages under the gain view, then the other two meter views.
    std::vector<EditorView> views;
    const char* const pages[] = { "master", "filter bank", "limiter/eq", "transient", "clipper" };
    for (int page = 0; page < 5; ++page)
        views.push_back (makeView (pages[page], { { "page", static_cast<float> (page) }, { "meterselect", 1.0f } }));
    views.push_back (makeView ("input/output meters", { { "page", 0.0f }, { "meterselect", 0.0f } }));
    views.push_back (makeView ("filter-bank meters", { { "page", 0.0f }, { "meterselect", 2.0f } }));
    expectTextsFitOnEveryView<AltivoProcessor, AltivoEditor, AltivoMainPage> (views, 1000.0f, {});
}
