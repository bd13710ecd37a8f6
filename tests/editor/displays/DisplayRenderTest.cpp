// Every display drawn from recorded channel data in the three schemes, compared with
// reference images; the OpenGL-drawn displays also drawn through OpenGL (Mesa on the
// test display), read back and compared with their software drawing and references.
//
// References are refreshed on purpose only: ORVANE_REFRESH_DISPLAY_REFERENCES=1 writes
// them into the source tree; every run writes its renders to the build folder.
#include "DisplayScenes.h"
#include "OpenGLReadback.h"
#include "support/ImageDifference.h"

#include <gui/ManagedTimer.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const char* const schemeNames[] = { "orvane", "modern", "dualforge" };

juce::File referenceFolder()
{
    return juce::File (ORVANE_DISPLAY_REFERENCES);
}

juce::File renderFolder()
{
    auto folder = juce::File (ORVANE_DISPLAY_RENDERS);
    folder.createDirectory();
    return folder;
}

bool refreshingReferences()
{
    const auto* flag = std::getenv ("ORVANE_REFRESH_DISPLAY_REFERENCES");
    return flag != nullptr && juce::String (flag) == "1";
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** Checks an image against its reference (or writes the reference when refreshing). */
void expectMatchesReference (const juce::Image& image, const juce::String& name)
{
    writePng (image, renderFolder().getChildFile (name));
    const auto reference = referenceFolder().getChildFile (name);
    if (refreshingReferences())
    {
        writePng (image, reference);
        return;
    }
    const auto stored = juce::ImageFileFormat::loadFrom (reference);
    ASSERT_TRUE (stored.isValid()) << "no reference " << name;
    // A few pixels may move with font rasterisation; a drawing change moves many.
    EXPECT_LE (fractionOfDifferingPixels (image, stored.convertedToFormat (juce::Image::RGB), 48), 0.003) << name;
}

juce::Image softwareRender (DisplayScene& scene)
{
    auto& root = scene.root();
    return root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
}

/** The OpenGL frame of the scene's display with the component layer painted over it,
    as the editor composes them. */
juce::Image openGLRender (DisplayScene& scene)
{
    auto& root = scene.root();
    auto* display = scene.openGLComponent();
    root.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    root.setVisible (true);
    // A tick takes the display's place on the surface, as the editor's timer would.
    if (auto* ticking = dynamic_cast<ManagedTimer*> (display))
        ticking->managedTimerCallback();
    auto frame = readBackOpenGLFrame (root, *scene.openGLDisplay(), root.findColour (OrvaneLookAndFeel::backgroundColourId));
    root.removeFromDesktop();
    if (! frame.isValid())
        return frame;
    const auto layer = display->createComponentSnapshot (display->getLocalBounds(), true, 1.0f);
    juce::Graphics g (frame);
    g.drawImageAt (layer, display->getX(), display->getY());
    return frame;
}

struct DisplayImages : ::testing::Test
{
    ScopedTestHome home;
    RecordedChannels channels;
    std::unique_ptr<TestFilterbankProcessor> processor = std::make_unique<TestFilterbankProcessor>();

    void SetUp() override
    {
        // Eight bands in Mel spacing with band 2 soloed, as the filter-bank page shows them.
        processor->setMelSpacedFrequencies (8, false, 40.0f, 16000.0f);
        processor->soloParameters[2]->setValueNotifyingHost (1.0f);
    }
};
} // namespace

TEST_F (DisplayImages, EveryDisplayMatchesItsReferenceInEachScheme)
{
    for (const auto& kind : displaySceneKinds())
        for (int scheme = 0; scheme < 3; ++scheme)
        {
            SCOPED_TRACE (testing::Message() << kind.name << " " << schemeNames[scheme]);
            RecordedChannels fresh;
            auto scene = kind.make (fresh, *processor, scheme, false);
            // The filter-bank display takes the parameters on its tick.
            if (auto* ticking = dynamic_cast<ManagedTimer*> (scene->root().getChildComponent (0)))
                ticking->managedTimerCallback();
            expectMatchesReference (softwareRender (*scene), juce::String (kind.name) + "-" + schemeNames[scheme] + ".png");
        }
}

TEST_F (DisplayImages, OpenGLDrawsWhatSoftwareDrawsAndMatchesItsReferences)
{
    for (const auto& kind : displaySceneKinds())
    {
        if (! kind.hasOpenGL)
            continue;
        for (int scheme = 0; scheme < 3; ++scheme)
        {
            SCOPED_TRACE (testing::Message() << kind.name << " " << schemeNames[scheme]);
            RecordedChannels forSoftware, forOpenGL;
            auto software = kind.make (forSoftware, *processor, scheme, false);
            auto openGL = kind.make (forOpenGL, *processor, scheme, true);
            const auto drawnInSoftware = softwareRender (*software);
            const auto drawnByOpenGL = openGLRender (*openGL);
            ASSERT_TRUE (drawnByOpenGL.isValid()) << "no OpenGL frame";
            const auto name = juce::String (kind.name) + "-" + schemeNames[scheme];
            writePng (drawnInSoftware, renderFolder().getChildFile (name + "-software-for-opengl.png"));
            // Edges are antialiased in software and not in OpenGL: a band of edge pixels
            // may differ, the shapes and colours may not.
            const auto fraction = fractionOfDifferingPixels (drawnInSoftware, drawnByOpenGL, 64);
            EXPECT_LE (fraction, 0.03) << name;
            expectMatchesReference (drawnByOpenGL, name + "-opengl.png");
        }
    }
}
