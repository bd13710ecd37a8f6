#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE objects that post messages or use timers need a message manager; the tests
// run on the thread that owns it.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
