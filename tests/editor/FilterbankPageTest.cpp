#include "ChildWithId.h"
#include "EditorTestSupport.h"
#include "PageEvents.h"
#include "PageOnStage.h"

#include <editor/pages/FilterbankParameterPage.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

namespace
{
/** The page on a stage with the maker's look-and-feel, polled by hand. */
struct FilterbankStage : PageOnStage<EditorTestProcessor, FilterbankParameterPage>
{
    FilterbankStage() { place (std::make_unique<FilterbankParameterPage> (*processor, timers)); }

    /** One tick of the editor's timer: every widget and the page follow the processor. */
    void poll() { timers.timerCallback(); }
    float centre (int band) const { return processor->centreParameters[(size_t) band]->getPlainValue(); }
    bool soloed (int band) const { return processor->soloParameters[(size_t) band]->isOn(); }
    int bandCount() const { return processor->numFiltersParameter->getIndex() + 1; }

    /** The user picks a band count in the combo box. */
    void pickCount (int n) { childWithId<juce::ComboBox> (*page, "numFiltersBox").setSelectedId (n, juce::sendNotificationSync); }

    FilledToggleButton& soloButton (int band)
    {
        return childWithId<FilledToggleButton> (*page, "soloButton" + juce::String (band));
    }
    juce::Button& insertButton (int band) { return childWithId<juce::Button> (*page, "insertButton" + juce::String (band)); }
    juce::Button& removeButton (int band) { return childWithId<juce::Button> (*page, "removeButton" + juce::String (band)); }
    FilledButton& melButton() { return childWithId<FilledButton> (*page, "melButton"); }
    FilledButton& customButton() { return childWithId<FilledButton> (*page, "customButton"); }
    FilterbankDisplay& display() { return childWithId<FilterbankDisplay> (*page, "display"); }

    /** A pointer event over the page at page position p. */
    juce::MouseEvent pointerAt (juce::Point<float> p, juce::ModifierKeys mods = {}) { return mouseEventFor (*page, p, mods, p); }
};

std::vector<float> geometric8()
{
    return { 0.0f, 157.5f, 472.4f, 1102.4f, 2362.2f, 4881.9f, 9921.3f, 20000.0f };
}
} // namespace

TEST_F (FilterbankStage, StartsWithOneBandAndFollowsTheProcessorsCountAndSpacing)
{
    EXPECT_EQ (page->getNumBands(), 1);
    for (int i = 0; i < 26; ++i)
        EXPECT_FALSE (removeButton (i).isEnabled()) << i;

    poll();
    EXPECT_EQ (page->getNumBands(), 8);
    EXPECT_TRUE (removeButton (0).isEnabled());
    EXPECT_FALSE (soloButton (7).getBounds().isEmpty());
    EXPECT_TRUE (soloButton (8).getBounds().isEmpty());

    // MEL spaces the bands; the page lights MEL. An inner band moved more than 5 Hz lights CUSTOM; back, MEL again.
    clickOn (melButton());
    poll();
    EXPECT_TRUE (melButton().isSelected());
    EXPECT_FALSE (customButton().isSelected());
    const auto melCentre = centre (3);
    processor->centreParameters[3]->setPlainValueNotifyingHost (melCentre + 40.0f);
    poll();
    EXPECT_FALSE (page->isMelSpacing());
    EXPECT_TRUE (customButton().isSelected());
    processor->centreParameters[3]->setPlainValueNotifyingHost (melCentre + 3.0f);
    poll();
    EXPECT_TRUE (melButton().isSelected());

    // A count from automation only changes the layout: no re-spacing, custom set untouched.
    const auto customBefore = processor->customCentres;
    const auto first = centre (0), fifth = centre (4);
    setPlain (*processor->numFiltersParameter, 4.0f);
    poll();
    EXPECT_EQ (page->getNumBands(), 5);
    EXPECT_EQ (centre (0), first);
    EXPECT_EQ (centre (4), fifth);
    EXPECT_EQ (processor->customCentres, customBefore);
}

TEST_F (FilterbankStage, PickingACountRespacesRemapsAndSetsTheGeometricCustomSet)
{
    poll();
    // A custom layout of four bands.
    setPlain (*processor->numFiltersParameter, 3.0f);
    poll();
    const float custom4[] = { 100.0f, 900.0f, 3000.0f, 12000.0f };
    for (int i = 0; i < 4; ++i)
        processor->centreParameters[(size_t) i]->setPlainValueNotifyingHost (custom4[i]);
    poll();
    ASSERT_FALSE (page->isMelSpacing());

    pickCount (8);
    EXPECT_EQ (bandCount(), 8);
    poll();
    EXPECT_EQ (page->getNumBands(), 8);
    // The old centres were kept as the custom set, then replaced by the geometric spacing.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (processor->customCentres[(size_t) i], geometric8()[(size_t) i], 0.05f) << i;
    // Eight bands Mel-spaced between the old first and last centre.
    FilterbankPageMaths::Centres now {};
    for (int i = 0; i < 26; ++i)
        now[(size_t) i] = centre (i);
    EXPECT_TRUE (FilterbankPageMaths::isMelSpaced (FilterbankPageMaths::melReference (8, 100.0f, 12000.0f, {}), now, 8));
    poll();
    EXPECT_TRUE (melButton().isSelected());

    // CUSTOM applies the geometric set.
    clickOn (customButton());
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (centre (i), geometric8()[(size_t) i], 0.5f) << i;

    // One band picked: the custom set keeps numbers, never 0 / 0.
    poll();
    pickCount (1);
    poll();
    EXPECT_EQ (page->getNumBands(), 1);
    for (auto f : processor->customCentres)
        EXPECT_FALSE (std::isnan (f));
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_FALSE (removeButton (i).isEnabled());
        EXPECT_TRUE (insertButton (i).isEnabled());
    }
}

TEST_F (FilterbankStage, PlainSoloClickIsExclusiveAndModifiedClicksAreNot)
{
    poll();
    processor->soloParameters[0]->setValueNotifyingHost (1.0f);
    processor->soloParameters[4]->setValueNotifyingHost (1.0f);

    // The page sees the press on the solo button before the button's own click.
    auto& solo3 = soloButton (2);
    page->mouseDown (mouseEventFor (solo3, { 5.0f, 5.0f }));
    clickOn (solo3);
    EXPECT_FALSE (soloed (0));
    EXPECT_FALSE (soloed (4));
    EXPECT_TRUE (soloed (2));

    for (auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::commandModifier })
    {
        SCOPED_TRACE (mods);
        processor->soloParameters[0]->setValueNotifyingHost (1.0f);
        auto& solo5 = soloButton (4);
        const juce::ModifierKeys held (mods | juce::ModifierKeys::leftButtonModifier);
        page->mouseDown (mouseEventFor (solo5, { 5.0f, 5.0f }, held));
        clickOn (solo5, held);
        EXPECT_TRUE (soloed (0));
        EXPECT_TRUE (soloed (2));
        EXPECT_TRUE (soloed (4));
        clickOn (solo5, held);
    }
}

TEST_F (FilterbankStage, HoverShowsOneBandsEditButtonsAndTheyInsertAndRemoveBands)
{
    poll();
    // Over the third column, between the solo row and the sliders.
    const auto column = soloButton (2).getBounds().getCentre().toFloat().translated (0.0f, 10.0f);
    page->mouseMove (pointerAt (column));
    EXPECT_EQ (display().getHoveredBand(), 2);
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ (insertButton (i).isVisible(), i == 2) << i;
        EXPECT_EQ (removeButton (i).isVisible(), i == 2) << i;
        EXPECT_EQ (soloButton (i).isActive(), i == 2) << i;
    }

    // Shift held: nothing is highlighted.
    page->mouseMove (pointerAt (column, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (display().getHoveredBand(), -1);
    EXPECT_FALSE (insertButton (2).isVisible());
    EXPECT_TRUE (soloButton (5).isActive());

    // Insert after band 3 (index 2): a ninth band at index 3, which becomes the hovered band.
    const auto before2 = centre (2), before3 = centre (3);
    page->mouseMove (pointerAt (column));
    ASSERT_TRUE (insertButton (2).isEnabled());
    clickOn (insertButton (2));
    EXPECT_EQ (bandCount(), 9);
    EXPECT_NEAR (centre (3), (before2 + before3) / 2.0f, 1.0f);
    EXPECT_EQ (display().getHoveredBand(), 3);
    poll();
    EXPECT_EQ (page->getNumBands(), 9);

    // Remove band 3 again: the old band moves back into its place and is hovered.
    page->mouseMove (pointerAt (soloButton (3).getBounds().getCentre().toFloat().translated (0.0f, 10.0f)));
    ASSERT_TRUE (removeButton (3).isVisible());
    clickOn (removeButton (3));
    EXPECT_EQ (bandCount(), 8);
    EXPECT_NEAR (centre (3), before3, 1.0f);
    EXPECT_EQ (display().getHoveredBand(), 3);

    page->mouseExit (pointerAt ({ -5.0f, -5.0f }));
    EXPECT_EQ (display().getHoveredBand(), -1);
    EXPECT_FALSE (insertButton (2).isVisible());
}
