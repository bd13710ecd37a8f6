#include <gtest/gtest.h>

#include "core/algorithm/NeighbourWindow.h"

#include <tuple>

TEST (NeighbourWindow, SpansHalfWidthEitherSideAndEndsABandShortWhenItsHalvesTakeEveryBand)
{
    struct Case
    {
        int halfWidth, bandCount;
        // lowOffset, highOffset, width, firstBand, endBand
        std::tuple<int, int, int, int, int> expected;
    };
    // Bands first ... end - 1 are those with halfWidth bands on both sides inside the bank.
    const Case cases[] = {
        { 0, 1, { 0, 0, 1, 0, 1 } },         // one band, its own window
        { 3, 26, { -3, 3, 7, 3, 23 } },      // 3 + 1 + 3 bands, bands 3 ... 22 whole
        { 6, 8, { -6, 6, 13, 6, 2 } },       // wider than the bank: no band is whole
        { 13, 26, { -13, 12, 27, 13, 14 } }, // the halves take all 26: the middle band, one short on the right
        { 2, 4, { -2, 1, 5, 2, 3 } },        // the same at four bands
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "half width " << c.halfWidth << " of " << c.bandCount);
        const auto w = NeighbourWindow::of (c.halfWidth, c.bandCount);
        EXPECT_EQ (std::tuple (w.lowOffset, w.highOffset, w.width, w.firstBand, w.endBand), c.expected);
    }
}

TEST (NeighbourWindow, TheAdaptiveAmountTakesAShareOfTheSpanBeforeItIsHalved)
{
    struct Case
    {
        int span;
        bool adaptive;
        float percent;
        int halfWidth;
    };
    const Case cases[] = {
        { 26, false, 50.0f, 13 }, // off: the amount is ignored
        { 26, true, 0.0f, 13 },   // none taken
        { 26, true, 50.0f, 6 },   // 13 bands left, half of them truncated
        { 26, true, 100.0f, 0 },  // all taken: each band alone
        { 7, false, 0.0f, 3 },    // an odd span truncates
        { 1, true, 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.span << " bands, adaptive " << c.adaptive << " at " << c.percent << " %");
        EXPECT_EQ (NeighbourWindow::halfWidthFor (c.span, c.adaptive, c.percent), c.halfWidth);
    }
}
