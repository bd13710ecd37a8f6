// What a value box shows against the value it stands for: the reading rule the editors'
// text check applies to every value label, here on the texts a narrow box can show.
#include "TextFitAudit.h"

#include <gtest/gtest.h>

TEST (ValueReading, AShownValueReadsAsItsValueToTheDecimalsItShows)
{
    struct Case
    {
        const char* shown;
        const char* inFull;
        bool readsRight;
    };
    const Case cases[] = {
        { "5.4", "5.4", true },
        { "-5.5", "-5.5", true },
        { "5.38", "5.38", true },
        { "1.0", "1.00", true },
        { "50%", "50", true },
        { "1k1", "1107", true },
        { "1.1k", "1107", true },
        { "12k", "12000", true },
        { "2kHz", "2013", true },
        { "1k1Hz", "1107", true },
        { "-1k2", "-1200", true },
        { "OFF", "OFF", true },
        // A narrow fader's whole number for a value with decimals: 5.376 dB read as "5".
        { "5", "5.4", false },
        { "4", "3.7", false },
        { "-6", "-5.5", false },
        // No value at all, a value rounded past what it shows, and the sign lost.
        { "    ", "2.0", false },
        { "", "2.0", false },
        { "5.3", "5.4", false },
        { "1k", "1600", false },
        { "1k2", "-1200", false },
        { "12k", "11340", false },
        { "1k2Hz", "1107", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shown) + " for " + c.inFull);
        EXPECT_EQ (text_fit::valueMisread (c.shown, c.inFull).isEmpty(), c.readsRight)
            << text_fit::valueMisread (c.shown, c.inFull);
    }
}
