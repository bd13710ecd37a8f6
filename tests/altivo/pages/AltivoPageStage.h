#pragma once

#include "AltivoProcessor.h"
#include "altivo/processor/AltivoTestHelpers.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/PageEvents.h"
#include "support/ImageDifference.h"

#include <gui/ManagedTimerSource.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

/** A page of the limiter on a stage with the maker's look-and-feel, on the real
    processor, ticked by hand. */
struct AltivoPageStage : ::testing::Test
{
    ScopedTestHome home;
    std::unique_ptr<AltivoProcessor> processor = std::make_unique<AltivoProcessor>();
    ManagedTimerSource timers;
    OrvaneLookAndFeel lookAndFeel { processor->uiScaleParameter };
    juce::Component stage;

    AltivoPageStage()
    {
        stage.setLookAndFeel (&lookAndFeel);
        stage.setVisible (true);
    }

    /** Puts the page on the stage at the given size and lets it take the scheme. */
    void show (juce::Component& page, int width, int height)
    {
        stage.setBounds (0, 0, width, height);
        stage.addAndMakeVisible (page);
        page.setBounds (stage.getLocalBounds());
        page.sendLookAndFeelChange();
        timers.timerCallback();
    }

    /** Call before the page goes: the stage and processor outlive it. */
    void tearDownStage()
    {
        stage.removeAllChildren();
        stage.setLookAndFeel (nullptr);
        pumpMessages (10);
    }

    ~AltivoPageStage() override
    {
        tearDownStage();
        processor.reset();
    }

    float plain (const juce::String& id) { return altivo_test::get (*processor, id); }
    void set (const juce::String& id, float value) { altivo_test::set (*processor, id, value); }

    /** A press, a drag by (dx, dy) in steps, and a release, as JUCE delivers them. */
    static void drag (juce::Component& c, float dx, float dy, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto start = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown (mouseEventFor (c, start, mods, start));
        for (int step = 1; step <= 4; ++step)
            c.mouseDrag (mouseEventFor (c, start + juce::Point<float> (dx, dy) * (float) step / 4.0f, mods, start, true));
        c.mouseUp (mouseEventFor (c, start + juce::Point<float> (dx, dy), mods, start, true));
    }

    /** Compares a snapshot with a stored reference within a tolerance; writes the
        reference instead when ORVANE_UPDATE_REFERENCES is set. */
    static void expectMatchesReference (const juce::Image& image, const juce::String& name)
    {
        const juce::File reference (juce::String (ORVANE_ALTIVO_REFERENCE_DIR) + "/" + name);
        if (juce::SystemStats::getEnvironmentVariable ("ORVANE_UPDATE_REFERENCES", {}).isNotEmpty())
        {
            reference.deleteFile();
            juce::FileOutputStream out (reference);
            juce::PNGImageFormat().writeImageToStream (image, out);
            GTEST_SKIP() << "reference written: " << reference.getFullPathName();
        }
        const auto expected = juce::ImageFileFormat::loadFrom (reference);
        ASSERT_TRUE (expected.isValid()) << reference.getFullPathName();
        EXPECT_LT (fractionOfDifferingPixels (image, expected, 48), 0.01) << name;
    }
};
