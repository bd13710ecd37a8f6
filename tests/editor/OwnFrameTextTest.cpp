// The editors' text check on a button's letters against the brackets around them: a row
// of letters on a bracket's line reads as part of the frame.
#include "TextFitAudit.h"

#include <gui/FilledButton.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

TEST (OwnFrameText, AButtonWhoseLettersTouchItsBracketsIsReportedAndARoomyOneIsNot)
{
    struct Case
    {
        int width, height;
        bool touches;
    };
    // 12 px letters at scale 1: an 8 px face puts them over its brackets, a 10 px one
    // onto their lines, a roomy face keeps them clear.
    const Case cases[] = { { 100, 8, true }, { 100, 10, true }, { 100, 40, false } };
    OrvaneLookAndFeel lookAndFeel { nullptr };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        FilledButton button ("RESCAN", nullptr);
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, c.width, c.height);
        button.setVisible (true);
        const auto faults = text_fit::textsOnTheirOwnFramesIn (text_fit::collect (button));
        EXPECT_EQ (! faults.empty(), c.touches) << (faults.empty() ? juce::String() : faults.front());
        if (! faults.empty())
        {
            EXPECT_TRUE (faults.front().startsWith ("\"RESCAN\"")) << faults.front();
        }
        button.setLookAndFeel (nullptr);
    }
}
