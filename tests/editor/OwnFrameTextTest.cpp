// A button's letters against the brackets around it, as drawn: the face fits its text a
// pixel clear of them wherever the smallest text fits at all, and the editors' text
// check reports a face too small for that.
#include "TextFitAudit.h"

#include <gui/FilledButton.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

TEST (OwnFrameText, AButtonKeepsItsLettersClearOfItsBracketsWhereverTheSmallestTextFits)
{
    struct Case
    {
        int width, height;
        bool touches;
    };
    // 12 px letters at scale 1. The smallest text (6 px) needs a 10 px face to sit a clear
    // pixel inside the brackets; "RESCAN" in it needs 27 px across.
    const Case cases[] = { { 100, 8, true },   { 100, 9, true },   { 20, 12, true },   { 100, 10, false },
                           { 100, 11, false }, { 100, 14, false }, { 100, 40, false }, { 40, 14, false } };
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
