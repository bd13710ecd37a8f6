#include "EditorTestSupport.h"

#include <editor/OGLTester.h>
#include <editor/PlainPresetBar.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** A processor in a fresh home folder with "Use OpenGL" set as asked. */
struct EditorFixture : ::testing::Test
{
    ScopedTestHome home;
    std::unique_ptr<EditorTestProcessor> processor = std::make_unique<EditorTestProcessor>();

    void setOpenGL (bool on) { setPlain (*processor->useOpenGLParameter, on ? 1.0f : 0.0f); }

    /** Opens the editor, optionally on the desktop, and waits until its pages exist. */
    std::unique_ptr<TestEditor> open (bool onDesktop)
    {
        auto editor = std::make_unique<TestEditor> (*processor);
        if (onDesktop)
        {
            editor->setVisible (true);
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        }
        pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; }, 3000);
        pumpMessages (20);
        return editor;
    }

    ~EditorFixture() override
    {
        pumpMessages (20);
        processor.reset();
    }
};

juce::Colour schemeBackground (juce::Component& c)
{
    return c.findColour (OrvaneLookAndFeel::backgroundColourId);
}
} // namespace

TEST (OpenGLVersion, LeadingNumberDecidesWhetherOpenGLIsUsable)
{
    const struct
    {
        const char* text;
        bool usable;
    } cases[] = {
        { "4.5 (Compatibility Profile) Mesa 22.3.6", true },
        { "2.1", true },
        { "1.3", true },
        { "1.30 vendor", true },
        { "1.2", false },
        { "1.2.9", false },
        { "1", false },
        { "10.0", true },
        { "", false },
        { "OpenGL ES 3.2", false },
        { " 4.5", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OGLTester::isUsableVersion (c.text), c.usable) << c.text;
}

TEST (EditorDisplays, ContainingDisplayElseNearestCentreLaterOnTies)
{
    juce::Displays::Display left, right;
    left.totalArea = left.userArea = { 0, 0, 1000, 800 };
    right.totalArea = right.userArea = { 1000, 0, 1000, 800 };
    const juce::Array<juce::Displays::Display> displays { left, right };

    EXPECT_EQ (ScalableMultiPageOpenGLEditor::findDisplayFor (displays, { 10, 10 }), &displays.getReference (0));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::findDisplayFor (displays, { 1500, 10 }), &displays.getReference (1));
    // Outside both, equally far from the two centres: the later one.
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::findDisplayFor (displays, { 1000, 900 }), &displays.getReference (1));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::findDisplayFor (displays, { -50, 400 }), &displays.getReference (0));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::findDisplayFor ({}, { 0, 0 }), nullptr);

    // 85 % of the height, all of the width, untruncated; headless: 1.
    EXPECT_FLOAT_EQ (ScalableMultiPageOpenGLEditor::largestScaleFor (&left, 1000.0f, 752.0f), 0.85f * 800.0f / 752.0f);
    juce::Displays::Display narrow;
    narrow.userArea = { 0, 0, 700, 2000 };
    EXPECT_FLOAT_EQ (ScalableMultiPageOpenGLEditor::largestScaleFor (&narrow, 1000.0f, 752.0f), 0.7f);
    EXPECT_FLOAT_EQ (ScalableMultiPageOpenGLEditor::largestScaleFor (nullptr, 1000.0f, 752.0f), 1.0f);
}

TEST (PageModel, HiddenPagesCannotNavigateAndTheNavBarFollowsThePage)
{
    auto settings = std::make_unique<RecordingPage> (false, -1);
    auto* settingsPage = settings.get();
    RecordingPage mainPage (true, 60), other (true, 60);

    mainPage.goBack();
    mainPage.navigateTo (&other);
    EXPECT_TRUE (mainPage.events.isEmpty());
    EXPECT_TRUE (other.events.isEmpty());

    OrvaneNavBar bar (nullptr, std::make_unique<PlainPresetBar> (std::move (settings), nullptr, nullptr));
    bar.setBounds (0, 0, 1000, 32);

    // Main page: strip of 60 right-aligned, the rightmost 36 px kept free.
    bar.setCurrentPage (&mainPage, true);
    EXPECT_EQ (mainPage.strip.getBounds(), juce::Rectangle<int> (904, 0, 60, 32));
    EXPECT_TRUE (bar.getPresetBar().isVisible());

    // A strip without preference takes the whole bar; the settings page hides the preset bar.
    bar.setCurrentPage (settingsPage, false);
    EXPECT_EQ (settingsPage->strip.getBounds(), juce::Rectangle<int> (0, 0, 1000, 32));
    EXPECT_FALSE (bar.getPresetBar().isVisible());
    EXPECT_EQ (mainPage.strip.getParentComponent(), nullptr);

    // Another page with a preference, not the main page: no free corner.
    bar.setCurrentPage (&other, false);
    EXPECT_EQ (other.strip.getBounds(), juce::Rectangle<int> (940, 0, 60, 32));

    bar.setCurrentPage (nullptr, false);
    EXPECT_FALSE (bar.getPresetBar().isVisible());
    EXPECT_EQ (bar.getNavigationComponent(), nullptr);
    EXPECT_EQ (bar.getNumChildComponents(), 1);
}

TEST_F (EditorFixture, OpensAtDesignSizeShowsAndHidesPagesAndFollowsScale)
{
    setOpenGL (false);
    auto editor = open (false);
    ASSERT_NE (editor->getMainPage(), nullptr);
    auto& main = editor->main();

    EXPECT_FALSE (main.builtForOpenGL);
    EXPECT_EQ (editor->getOpenGLContext(), nullptr);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 752);
    EXPECT_EQ (editor->getNavBar()->getBounds(), juce::Rectangle<int> (0, 0, 1000, 32));
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 32, 1000, 720));
    EXPECT_EQ (main.getNavigator(), editor.get());
    EXPECT_EQ (main.events.joinIntoString (","), "set");

    // The settings page, owned by the preset bar, takes the main page's place.
    auto* settings = dynamic_cast<RecordingPage*> (editor->getNavBar()->getPresetBar().getSettingsPage());
    ASSERT_NE (settings, nullptr);
    main.navigateTo (settings);
    EXPECT_EQ (editor->getCurrentPage(), settings);
    EXPECT_EQ (main.getParentComponent(), nullptr);
    EXPECT_EQ (main.getNavigator(), nullptr);
    EXPECT_FALSE (editor->getNavBar()->getPresetBar().isVisible());
    EXPECT_EQ (settings->getBounds(), juce::Rectangle<int> (0, 32, 1000, 720));

    settings->goBack();
    EXPECT_EQ (editor->getCurrentPage(), &main);
    EXPECT_TRUE (editor->getNavBar()->getPresetBar().isVisible());

    // Showing the current page again detaches and attaches it.
    editor->showPage (&main);
    EXPECT_EQ (main.events.joinIntoString (","), "set,clear,set,clear,set");
    EXPECT_EQ (settings->events.joinIntoString (","), "set,clear");

    // The host sets "UI Scale": the size follows without the size limits; the bar grows.
    setPlain (*processor->uiScaleParameter, 1.5f);
    pumpMessagesUntil ([&] { return editor->getWidth() == 1500; }, 2000);
    EXPECT_EQ (editor->getWidth(), 1500);
    EXPECT_EQ (editor->getHeight(), 1128);
    EXPECT_EQ (editor->getNavBar()->getHeight(), 48);
    EXPECT_EQ (main.strip.getBounds(), juce::Rectangle<int> (1500 - 54 - 90, 0, 90, 48));
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 1.5f);

    // Dragging to a size writes the scale back.
    editor->setSize (1200, 902);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 1.2f);
    editor->setSize (300, 225);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 0.5f);
    pumpMessages (50);
}

TEST_F (EditorFixture, SchemeChangeRecoloursEveryPageAndStateRestoreAppliesSchemeBeforeScale)
{
    setOpenGL (false);
    setPlain (*processor->colourSchemeParameter, 0.0f);
    auto editor = open (false);
    auto& main = editor->main();
    const auto before = schemeBackground (main.meters);

    setPlain (*processor->colourSchemeParameter, 2.0f);
    pumpMessagesUntil ([&] { return schemeBackground (main.meters) != before; }, 2000);
    const auto afterChange = schemeBackground (main.meters);
    EXPECT_NE (afterChange, before);
    EXPECT_EQ (afterChange, editor->getOrvaneLookAndFeel().getStoredScheme (2).colours[0]);

    // A restore delivers both: the colours and the size follow.
    processor->colourSchemeParameter->setValue (0.0f);
    processor->uiScaleParameter->setValue (processor->uiScaleParameter->convertTo0to1 (0.75f));
    editor->actionListenerCallback ("processor_state_restored");
    EXPECT_EQ (schemeBackground (main.meters), before);
    EXPECT_EQ (editor->getWidth(), 750);
    EXPECT_EQ (editor->getHeight(), 564);
}

TEST_F (EditorFixture, AnswersTheHostsControlQueriesAndHighlights)
{
    setOpenGL (false);
    auto editor = open (false);
    auto& main = editor->main();
    juce::Label label;

    const struct
    {
        juce::Component* control;
        int index;
    } cases[] = {
        { &main.meters, processor->showMetersParameter->getParameterIndex() },
        { &main.scheme, processor->colourSchemeParameter->getParameterIndex() },
        { &main.mini, -1 },
        { &label, -1 },
        { &main, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (editor->getControlParameterIndex (*c.control), c.index) << c.control->getName();

    juce::AudioProcessorEditor::ParameterControlHighlightInfo info { processor->showMetersParameter->getParameterIndex(), true,
                                                                     juce::Colours::red };
    editor->setControlHighlight (info);
    EXPECT_TRUE (processor->showMetersParameter->highlighted);
    EXPECT_EQ (processor->showMetersParameter->highlightColour, juce::Colours::red);

    // Indices outside the list are ignored.
    editor->setControlHighlight ({ -1, true, juce::Colours::blue });
    editor->setControlHighlight ({ processor->getParameters().size(), true, juce::Colours::blue });
    info.isHighlighted = false;
    editor->setControlHighlight (info);
    EXPECT_FALSE (processor->showMetersParameter->highlighted);
}

TEST_F (EditorFixture, OpenGLIsUsedOnScreenAndNeverWhenOffOrWithoutAContextInTime)
{
    // On screen with OpenGL requested: the live page draws through the renderer.
    setOpenGL (true);
    {
        auto editor = open (true);
        ASSERT_NE (editor->getMainPage(), nullptr);
        EXPECT_TRUE (editor->main().builtForOpenGL);
        EXPECT_NE (editor->getOpenGLContext(), nullptr);
        EXPECT_EQ (editor->main().display.getRenderer(), static_cast<ManagedOpenGLRenderer*> (editor.get()));
        EXPECT_EQ (editor->getNumRegisteredComponents(), 1); // the live page only; previews draw in software
        editor->main().repaint();
        pumpMessagesUntil ([&] { return editor->main().display.frames.load() > 0; }, 3000);
        EXPECT_GT (editor->main().display.frames.load(), 0);
    }

    // Not on screen: no context comes up, so software after the waiting ticks.
    {
        const auto start = juce::Time::getMillisecondCounter();
        auto editor = open (false);
        ASSERT_NE (editor->getMainPage(), nullptr);
        EXPECT_FALSE (editor->main().builtForOpenGL);
        EXPECT_EQ (editor->getOpenGLContext(), nullptr);
        EXPECT_GE (juce::Time::getMillisecondCounter() - start,
                   static_cast<juce::uint32> (OGLTester::maxWaitingTicks * OGLTester::tickIntervalMs));
    }

    // "Use OpenGL" off: software at once, even on screen.
    setOpenGL (false);
    {
        auto editor = open (true);
        EXPECT_FALSE (editor->main().builtForOpenGL);
        EXPECT_EQ (editor->getOpenGLContext(), nullptr);
    }
}

TEST_F (EditorFixture, ClosesCleanlyWithTicksMessagesAndTheTestPending)
{
    for (const auto openGL : { false, true })
    {
        setOpenGL (openGL);
        // Closed before the test has answered: no page is ever built.
        {
            TestEditor editor (*processor);
            EXPECT_TRUE (editor.isTesting());
        }

        // Closed with scheme and scale messages and frames still on their way.
        auto editor = open (true);
        setPlain (*processor->colourSchemeParameter, 1.0f);
        setPlain (*processor->uiScaleParameter, 1.0f);
        editor->main().repaint();
        editor.reset();
        pumpMessages (100);
    }
}

TEST_F (EditorFixture, OpensAndClosesTwoHundredTimesWhileAudioRuns)
{
    processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    int drawnThroughOpenGL = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Every other editor asks for OpenGL. Some close before the test answers, the
        // others once their pages exist; a tenth of the OpenGL ones draw frames first
        // (a first frame on llvmpipe costs several hundred milliseconds).
        const auto openGL = i % 2 == 1;
        setOpenGL (openGL);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        editor->addToDesktop (0);
        pumpMessages (openGL ? (i % 10 == 1 ? 30 : 0) : (i % 4 == 0 ? 0 : 15));
        if (dynamic_cast<TestEditor&> (*editor).getOpenGLContext() != nullptr)
            ++drawnThroughOpenGL;
        setPlain (*processor->colourSchemeParameter, static_cast<float> (i % 3));
        editor.reset();
    }
    pumpMessages (50);
    running = false;
    audio.join();
    EXPECT_GT (processor->blocks.load(), 0);
    EXPECT_GT (drawnThroughOpenGL, 0);
}

TEST_F (EditorFixture, ADisplayIsInOneDrawListAtMostAndLeavesItWhenItsRendererIsCleared)
{
    // The renderer's list is what frames walk: an entry left behind would be drawn after its display is gone.
    juce::Component target;
    ManagedOpenGLRenderer first (&target, false), second (&target, false);
    {
        CountingDisplay display;
        display.setRenderer (&first);
        display.setRenderer (&first);
        EXPECT_EQ (first.getNumRegisteredComponents(), 1);
        display.setRenderer (&second);
        EXPECT_EQ (first.getNumRegisteredComponents(), 0);
        EXPECT_EQ (second.getNumRegisteredComponents(), 1);
        display.setRenderer (nullptr);
        EXPECT_EQ (second.getNumRegisteredComponents(), 0);
        display.setRenderer (&second);
    }
    EXPECT_EQ (second.getNumRegisteredComponents(), 0);
}
