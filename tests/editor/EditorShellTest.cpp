#include "EditorTestSupport.h"

#include <editor/OGLTester.h>
#include <editor/PlainPresetBar.h>
#include <editor/WindowVisibility.h>
#include <editor/settings/SettingsGraphicsSection.h>
#include <gui/OrvaneLookAndFeel.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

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
        pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; });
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

TEST (OpenGLRenderer, SoftwareRasterisersAreKnownByName)
{
    const struct
    {
        const char* text;
        bool software;
    } cases[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Mesa X11 swrast", true },
        { "Software Rasterizer", true },
        { "GDI Generic", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "NVIDIA GeForce RTX 3060/PCIe/SSE2", false },
        { "AMD Radeon Pro 5500M OpenGL Engine", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (OGLTester::isSoftwareRasteriser (c.text), c.software) << c.text;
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

TEST (EditorResize, ParameterResizesWaitForTheValueToRestAndNeverComeWhileHeldOrUnchanged)
{
    const juce::Point<int> current { 1000, 752 }, other { 1500, 1128 };
    // Per tick: whether a request came in since the previous tick, and whether the resize is due.
    const struct
    {
        const char* what;
        std::vector<bool> requests, due;
        juce::Point<int> wanted;
        bool heldAtTick;
    } cases[] = {
        { "one change: resized on the tick after the next", { true, false, false }, { false, true, false }, other, false },
        { "a value that keeps changing waits until it rests",
          { true, true, true, true, false, false },
          { false, false, false, false, true, false },
          other,
          false },
        { "no request", { false, false }, { false, false }, other, false },
        { "a request for the size it has", { true, false, false }, { false, false, false }, current, false },
        { "torn down meanwhile", { true, false, false }, { false, false, false }, other, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CoalescedResize resize;
        for (size_t tick = 0; tick < c.requests.size(); ++tick)
        {
            if (c.requests[tick])
                resize.request();
            if (c.heldAtTick && tick == 1)
                resize.hold (true);
            EXPECT_EQ (resize.takeDue (current, c.wanted), c.due[tick]) << "tick " << tick;
        }
    }

    // Requests while being built are dropped.
    CoalescedResize building;
    building.hold (true);
    building.request();
    building.hold (false);
    EXPECT_FALSE (building.takeDue (current, other));
    EXPECT_FALSE (building.takeDue (current, other));

    // Whole pixels, limited to the range and to what fits.
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (1.499f, 0.5f, 4.0f, 1000.0f, 752.0f), juce::Point<int> (1499, 1127));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (0.1f, 0.5f, 4.0f, 1000.0f, 752.0f), juce::Point<int> (500, 376));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (4.0f, 0.5f, 1.2f, 1000.0f, 752.0f), juce::Point<int> (1200, 902));
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (4.0f, 0.5f, 0.3f, 1000.0f, 752.0f), juce::Point<int> (500, 376));
    // Half pixels are cut, as the editor opens: the saturator's smallest window is 383 wide.
    EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (0.5f, 0.5f, 4.0f, 767.0f, 672.0f), juce::Point<int> (383, 336));
    // A scale read back from a width gives that width again.
    for (const auto w : { 753, 470, 1259, 1333 })
        EXPECT_EQ (ScalableMultiPageOpenGLEditor::sizeForScale (static_cast<float> (w) / 940.0f, 0.5f, 4.0f, 940.0f, 649.0f).x, w)
            << w;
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

    // The host sets "UI Scale": the size follows on the next tick; the bar grows.
    setPlain (*processor->uiScaleParameter, 1.1f);
    pumpMessagesUntil ([&] { return editor->getWidth() == 1100; });
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 827);
    EXPECT_EQ (editor->getNavBar()->getHeight(), 35);
    EXPECT_EQ (main.strip.getHeight(), 35);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 1.1f);

    // A scale larger than the display holds stops at its usable area.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto largest = ScalableMultiPageOpenGLEditor::largestScaleFor (display, 1000.0f, 752.0f);
    ASSERT_LT (largest, 4.0f);
    setPlain (*processor->uiScaleParameter, 4.0f);
    const auto fitting = ScalableMultiPageOpenGLEditor::sizeForScale (4.0f, 0.5f, largest, 1000.0f, 752.0f);
    pumpMessagesUntil ([&] { return editor->getWidth() == fitting.x; });
    EXPECT_EQ (editor->getWidth(), fitting.x);
    EXPECT_EQ (editor->getHeight(), fitting.y);
    EXPECT_LE (editor->getWidth(), display->userArea.getWidth());
    EXPECT_LE (editor->getHeight(), display->userArea.getHeight());
    EXPECT_LE (editor->getSizeConstrainer().getMaximumWidth(), display->userArea.getWidth());
    EXPECT_LE (editor->getSizeConstrainer().getMaximumHeight(), display->userArea.getHeight());

    // Dragging to a size writes the scale back.
    editor->setSize (1200, 902);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 1.2f);
    editor->setSize (300, 225);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), 0.5f);
    pumpMessages (50);
}

TEST_F (EditorFixture, AutomatedScaleResizesOnlyOnceItRestsAndNotAtAllWhenTheSizeStays)
{
    setOpenGL (false);
    auto editor = open (true);
    struct ResizeCounter : juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override { resizes += wasResized ? 1 : 0; }
        int resizes = 0;
    } counter;
    editor->addComponentListener (&counter);

    // A host automating the scale every few milliseconds for half a second, messages delivered between.
    juce::Random random (3);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    float last = 1.0f;
    int changes = 0;
    while (juce::Time::getMillisecondCounterHiRes() - start < 500.0)
    {
        last = 0.5f + 0.6f * random.nextFloat();
        setPlain (*processor->uiScaleParameter, last);
        ++changes;
        pumpMessages (2);
    }
    EXPECT_GT (changes, 20);
    // A machine that stalls the loop for a whole tick lets the value rest once.
    EXPECT_LE (counter.resizes, 1) << "no resize while the value keeps changing";
    counter.resizes = 0;

    // Once it rests: one resize, to the last value.
    const auto wanted = ScalableMultiPageOpenGLEditor::sizeForScale (last, 0.5f, 4.0f, 1000.0f, 752.0f);
    pumpMessagesUntil ([&] { return editor->getWidth() == wanted.x; });
    pumpMessages (200);
    EXPECT_EQ (editor->getWidth(), wanted.x);
    EXPECT_EQ (editor->getHeight(), wanted.y);
    EXPECT_LE (counter.resizes, 1);
    EXPECT_FLOAT_EQ (processor->uiScaleParameter->getPlainValue(), last) << "the host's value stays as it set it";

    // Changes that keep the size resize nothing.
    counter.resizes = 0;
    const auto scale = processor->uiScaleParameter->getPlainValue();
    for (int i = 0; i < 20; ++i)
    {
        setPlain (*processor->uiScaleParameter, scale + (i % 2 == 0 ? 0.0001f : 0.0f));
        pumpMessages (5);
    }
    pumpMessages (200);
    EXPECT_EQ (counter.resizes, 0);
    editor->removeComponentListener (&counter);
}

TEST_F (EditorFixture, AHiddenEditorDrawsAndPollsNothingAndResumesAtOnceWhenShown)
{
    for (const auto openGL : { false, true })
    {
        SCOPED_TRACE (openGL ? "OpenGL" : "software");
        setOpenGL (openGL);
        auto editor = open (true);
        auto& main = editor->main();
        ASSERT_EQ (editor->getOpenGLContext() != nullptr, openGL);
        pumpMessagesUntil ([&] { return main.paints.load() > 0 && (! openGL || main.display.frames.load() > 0); });
        ASSERT_TRUE (editor->isShownOnScreen());

        // The host unmaps its window (minimised, another tab): JUCE is not told.
        WindowVisibility::setWindowMapped (*editor, false);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! editor->isShownOnScreen(); }));
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->isDrawingPaused(), true);
        // Whatever was on its way when the window went is drawn first: on a loaded
        // machine a frame already under way can arrive after a quiet moment, so the
        // drawing counts as settled only after two quiet moments in a row.
        for (int attempt = 0, quiet = 0; attempt < 20 && quiet < 2; ++attempt)
        {
            const auto before = main.paints.load() + main.display.frames.load();
            pumpMessages (200);
            quiet = main.paints.load() + main.display.frames.load() == before ? quiet + 1 : 0;
        }
        const auto paints = main.paints.load(), frames = main.display.frames.load(), drawn = editor->getNumFramesDrawn(),
                   ticks = main.drawingTicks.ticks.load();

        // Meanwhile the host changes what the page shows and the scale; audio would run.
        setPlain (*processor->showMetersParameter, processor->showMetersParameter->isOn() ? 0.0f : 1.0f);
        editor->triggerRepaint();
        setPlain (*processor->uiScaleParameter, 0.8f);
        pumpMessages (600);
        // A paint already under way when the window went may still land on a loaded
        // machine; a hidden editor that kept drawing would paint on every tick (a dozen
        // here), so one stray is allowed and no more.
        EXPECT_LE (main.paints.load() - paints, 1);
        EXPECT_LE (main.display.frames.load() - frames, 1);
        EXPECT_LE (editor->getNumFramesDrawn() - drawn, 1);
        EXPECT_EQ (main.drawingTicks.ticks.load(), ticks);
        // The scale waits for the window to be seen (a resize draws).
        EXPECT_EQ (editor->getWidth(), 1000);

        // Shown again: it draws and ticks at once.
        WindowVisibility::setWindowMapped (*editor, true);
        EXPECT_TRUE (pumpMessagesUntil ([&] {
            return editor->isShownOnScreen() && main.paints.load() > paints && main.drawingTicks.ticks.load() > ticks
                   && (! openGL || main.display.frames.load() > frames) && editor->getWidth() == 800;
        }));
        EXPECT_FALSE (editor->isDrawingPaused());
        setPlain (*processor->uiScaleParameter, 1.0f);
    }
}

TEST_F (EditorFixture, SchemeChangeRecoloursEveryPageAndStateRestoreAppliesSchemeBeforeScale)
{
    setOpenGL (false);
    setPlain (*processor->colourSchemeParameter, 0.0f);
    auto editor = open (false);
    auto& main = editor->main();
    const auto before = schemeBackground (main.meters);

    setPlain (*processor->colourSchemeParameter, 2.0f);
    pumpMessagesUntil ([&] { return schemeBackground (main.meters) != before; });
    const auto afterChange = schemeBackground (main.meters);
    EXPECT_NE (afterChange, before);
    EXPECT_EQ (afterChange, editor->getOrvaneLookAndFeel().getStoredScheme (2).colours[0]);

    // A restore delivers both: the colours and the size follow.
    processor->colourSchemeParameter->setValue (0.0f);
    processor->uiScaleParameter->setValue (processor->uiScaleParameter->convertTo0to1 (0.75f));
    processor->editorNotices.post (EditorNotice::stateRestored);
    pumpMessagesUntil ([&] { return schemeBackground (main.meters) == before; });
    EXPECT_EQ (schemeBackground (main.meters), before);
    pumpMessagesUntil ([&] { return editor->getWidth() == 750; });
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
        pumpMessagesUntil ([&] { return editor->main().display.frames.load() > 0; });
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

TEST_F (EditorFixture, OnASoftwareRasteriserOpenGLFallsBackToSoftwareAndTheSettingsSayWhy)
{
    // Xvfb's OpenGL is Mesa's llvmpipe; the other tests allow it on purpose.
    unsetenv ("ORVANE_ALLOW_SOFTWARE_OPENGL");
    setOpenGL (true);
    auto editor = open (true);
    setenv ("ORVANE_ALLOW_SOFTWARE_OPENGL", "1", 1);
    ASSERT_NE (editor->getMainPage(), nullptr);
    EXPECT_FALSE (editor->main().builtForOpenGL);
    EXPECT_EQ (editor->getOpenGLContext(), nullptr);
    EXPECT_TRUE (editor->fellBackFromSoftwareOpenGL());

    SettingsGraphicsSection section (*processor, *editor);
    const auto usualNote = section.openGLNote.getText();
    editor->addChildComponent (section);
    EXPECT_EQ (section.openGLNote.getText(), juce::String (SettingsGraphicsSection::softwareOpenGLNote));
    EXPECT_NE (usualNote, section.openGLNote.getText());
    editor->removeChildComponent (&section);

    // Where OpenGL is allowed, the note keeps its usual text.
    auto allowed = std::make_unique<TestEditor> (*processor);
    allowed->setVisible (true);
    allowed->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    pumpMessagesUntil ([&] { return allowed->getMainPage() != nullptr; });
    EXPECT_FALSE (allowed->fellBackFromSoftwareOpenGL());
    SettingsGraphicsSection other (*processor, *allowed);
    allowed->addChildComponent (other);
    EXPECT_EQ (other.openGLNote.getText(), usualNote);
    allowed->removeChildComponent (&other);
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
