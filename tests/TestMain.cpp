#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// JUCE objects that post messages or use timers need a message manager; the tests
// run on the thread that owns it.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Processors check for updates when they are created; tests never reach the
    // real service (a closed port on this machine refuses at once).
    setenv ("ORVANE_UPDATE_URL", "http://127.0.0.1:9/pluginVersion.php", 0);
    setenv ("ORVANE_UPDATE_FALLBACK_URL", "http://127.0.0.1:9/pluginVersion.php", 0);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
