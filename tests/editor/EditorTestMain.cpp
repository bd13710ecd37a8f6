#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
juce::JUCEApplicationBase* noApplication()
{
    return nullptr;
}
} // namespace

// Editors go on the desktop of a real (virtual) X display here. JUCE sets up Xlib's
// thread support and its X error handlers only for an application, so the tests
// present themselves as one before JUCE starts; no application object is made.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    setenv ("ORVANE_UPDATE_URL", "http://127.0.0.1:9/pluginVersion.php", 0);
    setenv ("ORVANE_UPDATE_FALLBACK_URL", "http://127.0.0.1:9/pluginVersion.php", 0);
    // The display is Xvfb, whose OpenGL is Mesa's software rasteriser: the OpenGL drawing
    // is tested on it all the same.
    setenv ("ORVANE_ALLOW_SOFTWARE_OPENGL", "1", 0);
    juce::JUCEApplicationBase::createInstance = &noApplication;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
