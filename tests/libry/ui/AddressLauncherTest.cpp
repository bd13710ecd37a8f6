/*
 * Checks which addresses may be handed on for opening, and that a refused address or a missing
 * file makes the open calls return false.
 */
#include <AddressLauncher.h>

#include <gtest/gtest.h>

TEST (AssistantAddresses, OnlyPlainHttpsAddressesAreOpened)
{
    struct Case
    {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        { "https://account.orvane.audio", true },   { "https://orvane.audio/guide?page=2", true },
        { "http://orvane.audio", false },           { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },           { "https://", false },
        { "https://-option.example", false },       { "https://orvane.audio/a b", false },
        { "https://orvane.audio/\n--help", false }, { " https://orvane.audio", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.address);
        EXPECT_EQ (ry::AddressLauncher::isOpenableWebAddress (c.address), c.openable);
    }

    // Refused addresses and missing files start nothing.
    EXPECT_FALSE (ry::AddressLauncher::openWebPage ("http://orvane.audio"));
    EXPECT_FALSE (ry::AddressLauncher::openLocalFile (juce::File ("/nonexistent/R.Y. User Guide.pdf")));
}
