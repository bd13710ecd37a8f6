#include "gui/OrvaneLabel.h"
#include "gui/TextBackdrop.h"
#include "gui/WidgetDrawing.h"

#include <gtest/gtest.h>

namespace
{
constexpr int pageColourId = 0x20000000;
const auto page = juce::Colour (0xfffafaf7);
// 7.5 : 1 on the page, 6.3 : 1 on the panel: it reads as set on the one, not the other.
const auto ink = juce::Colour (0xff525252);
const auto panelColour = juce::Colour (0xffe6e6e6);

struct Panel : juce::Component, TextBackdrop
{
    juce::Colour getBackdropColour() const override { return panelColour; }
    void paint (juce::Graphics& g) override { g.fillAll (panelColour); }
};

struct Page : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (page); }
};

/** The most contrasting pixel of a large text drawn in a label filling parent, against
    the colour behind it: large enough that its stems reach their full colour. */
float drawnContrast (juce::Component& parent, juce::Colour behind)
{
    OrvaneLabel label ({}, "MMMM", nullptr);
    label.setFont (juce::Font (40.0f));
    label.setColour (pageColourId, page);
    label.setColour (juce::Label::textColourId, ink);
    parent.setSize (200, 60);
    parent.addAndMakeVisible (label);
    label.setBounds (parent.getLocalBounds());
    const auto image = parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
    auto best = 1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = juce::jmax (best, WidgetDrawing::contrastRatio (image.getPixelAt (x, y).withAlpha (1.0f), behind));
    parent.removeChildComponent (&label);
    return best;
}
} // namespace

TEST (TextBackdrop, ALabelOnAPanelIsMadeLegibleOnThePanelAndOneOnThePageKeepsItsColour)
{
    Panel panel;
    EXPECT_GE (drawnContrast (panel, panelColour), WidgetDrawing::minimumSetContrast - 0.05f);

    Page plain;
    EXPECT_NEAR (drawnContrast (plain, page), WidgetDrawing::contrastRatio (ink, page), 0.05f);
}

TEST (TextBackdrop, TheNearestBackdropAroundAComponentIsWhatItsTextsAreReadAgainst)
{
    Panel panel;
    juce::Component inner, outside;
    outside.setColour (pageColourId, page);
    panel.addChildComponent (inner);
    EXPECT_EQ (TextBackdrop::colourBehind (inner), panelColour);
    EXPECT_EQ (TextBackdrop::colourBehind (panel), panelColour);
    EXPECT_EQ (TextBackdrop::colourBehind (outside), page);
}
