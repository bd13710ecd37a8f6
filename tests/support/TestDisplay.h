#pragma once

// Which X display a test may draw on. Every test starts with DISPLAY naming no server
// (ORVANE_NO_DISPLAY, from the tests' build), so that nothing falls back to ":0.0" or a
// user's desktop; a test that draws was handed a server of its own in DISPLAY, or uses
// the one the test run started (ORVANE_TEST_DISPLAY).
#include <cstdlib>
#include <cstring>

namespace test_display
{
/** Whether DISPLAY names a server this process was handed (not the no-display name). */
inline bool isHandedOne()
{
    const auto* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != '\0' && std::strcmp (display, ORVANE_NO_DISPLAY) != 0;
}

/** Points DISPLAY at the test run's own server unless the process was handed one;
    returns whether there is one to draw on now. */
inline bool useTheRunsOwnUnlessHandedOne()
{
    if (isHandedOne())
        return true;

    const auto* runs = std::getenv ("ORVANE_TEST_DISPLAY");
    if (runs == nullptr || *runs == '\0')
        return false;

    setenv ("DISPLAY", runs, 1);
    return true;
}
} // namespace test_display
