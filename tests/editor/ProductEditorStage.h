#pragma once

#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/OpenEditorOnDesktop.h"
#include "editor/PageEvents.h"
#include "support/ParameterAccess.h"

#include <editor/settings/OrvaneSettingsPage.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <memory>

/** Through OpenGL every frame of an editor starts from `colour`: each byte over 255. */
template <typename Editor> void expectClearColour (const Editor& editor, juce::Colour colour)
{
    const auto clear = editor.getClearColour();
    EXPECT_FLOAT_EQ (clear[0], colour.getRed() / 255.0f);
    EXPECT_FLOAT_EQ (clear[1], colour.getGreen() / 255.0f);
    EXPECT_FLOAT_EQ (clear[2], colour.getBlue() / 255.0f);
    EXPECT_FLOAT_EQ (clear[3], colour.getAlpha() / 255.0f);
}

/** Opens a product's editor (through `open`, given whether to draw through OpenGL) in
    software and through OpenGL at UI scales 0.5, 1 and 2, and closes it each time: sized
    for the scale from its design size, its MainPage as wide as it and on show, and
    whatever `check` (editor, page, scale) expects of the page besides. */
template <typename MainPage, typename Open, typename Check>
void expectOpensAtEveryScale (juce::AudioProcessor& processor, Open&& open, float designWidth, float designHeight, Check&& check)
{
    for (const auto openGL : { false, true })
        for (const auto scale : { 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (openGL ? "OpenGL " : "software ") + juce::String (scale));
            parameter_access::set (processor, "uiscale", scale);
            auto editor = open (openGL);
            auto* page = dynamic_cast<MainPage*> (editor->getMainPage());
            ASSERT_NE (page, nullptr);
            expectSizedForScale (*editor, designWidth, designHeight, scale);
            EXPECT_EQ (page->getWidth(), editor->getWidth());
            EXPECT_TRUE (page->isShowing());
            check (*editor, *page, scale);
            editor.reset();
            pumpMessages (20);
        }
}

/** A product's processor in a fresh home, with its editor opened on a desktop window
    until the shell has built its pages. MainPage names the product's main page class
    (its seenTutorialKey is marked seen, so the tour stays away unless a test asks). */
template <typename Processor, typename Editor, typename MainPage> struct ProductEditorStage : ::testing::Test
{
    ScopedTestHome home;
    std::unique_ptr<Processor> processor = std::make_unique<Processor>();

    ProductEditorStage() { processor->settingsFile.setValue (MainPage::seenTutorialKey, true); }

    std::unique_ptr<Editor> open (bool openGL = false) { return openEditorOnDesktop<Editor> (*processor, openGL); }

    static MainPage& mainOf (Editor& editor) { return *dynamic_cast<MainPage*> (editor.getMainPage()); }

    /** Prepares the processor stereo at 48 kHz in blocks of 512, as renderedSineLevelDb
        and the tests that feed it blocks by hand play it. */
    void prepareStereoAt48k()
    {
        processor->setPlayConfigDetails (2, 2, 48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
    }

    /** With colour scheme `scheme` (its choice index), an editor drawing through OpenGL
        starts every frame from its main page's background colour. Skips the test on a
        display without OpenGL. */
    void expectOpenGLFramesStartFromTheSchemeBackground (float scheme)
    {
        parameter_access::set (*processor, "colorscheme", scheme);
        auto editor = open (true);
        if (editor->getOpenGLContext() == nullptr)
            GTEST_SKIP() << "no OpenGL on this display";
        expectClearColour (*editor, mainOf (*editor).findColour (OrvaneLookAndFeel::backgroundColourId));
    }

    /** With the tour marked seen, a new editor does not start it; RUN on the settings
        page does, once: the main page is on show again at the tour's first step and the
        request is used up. Returns that editor for a test that goes on with it. */
    std::unique_ptr<Editor> expectSeenTourStartsOnlyFromRun()
    {
        auto editor = open();
        auto& page = mainOf (*editor);
        pumpMessages (150);
        EXPECT_EQ (page.getTutorial().getCurrentStep(), -1);
        auto* settings = dynamic_cast<OrvaneSettingsPage*> (editor->getNavBar()->getPresetBar().getSettingsPage());
        if (settings == nullptr)
        {
            ADD_FAILURE() << "the editor has no settings page";
            return editor;
        }
        editor->showPage (settings);
        clickOn (settings->infoSection.runButton);
        pumpMessagesUntil ([&] { return page.getTutorial().getCurrentStep() == 0; });
        EXPECT_EQ (editor->getCurrentPage(), &page);
        EXPECT_EQ (page.getTutorial().getCurrentStep(), 0);
        EXPECT_FALSE (processor->runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey, true));
        return editor;
    }

    ~ProductEditorStage() override
    {
        pumpMessages (30);
        processor.reset();
    }
};
