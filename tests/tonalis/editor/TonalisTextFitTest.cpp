// Every page of the equaliser's editor opened at the scales 0.5, 1 and 2 and resized by
// the host through every 0.05 between, in the three colour schemes: no text wider or
// taller than its box, none drawn over another.
#include "TonalisProcessor.h"
#include "editor/TonalisEditor.h"
#include "editor/TonalisMainPage.h"
#include "editor/EveryPageTextFit.h"

TEST (TonalisTextFit, EveryPageShowsEveryTextWholeAndApartAtEveryScale)
{
    // With 26 bands the faders are narrowest: gains with decimals must still show them.
    const std::vector<EditorView> views { makeView ("main", {}),
                                          makeView ("26 bands, gains with decimals", { { "numfilters", 25.0f },
                                                                                       { "scaledbandgain0", 0.6f },
                                                                                       { "scaledbandgain1", -0.41f },
                                                                                       { "scaledbandgain25", 0.37f } }) };
    expectTextsFitOnEveryView<TonalisProcessor, TonalisEditor, TonalisMainPage> (views, 940.0f, {});
}
