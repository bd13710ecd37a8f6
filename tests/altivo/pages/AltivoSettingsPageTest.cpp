/*
 * Runs the limiter's settings page inside a real editor shell, with program launches recorded and
 * update checks answered by a loopback server. A test opens the editor, waits for its main page,
 * shows the settings page, then works its controls and reads back parameters, launches, labels or
 * the current page. The update tests build the processor themselves while the server address is
 * overridden, and open() then keeps that processor. Results of background checks and some control
 * changes arrive through the message loop, so the tests pump it before looking.
 */
#include "AltivoPageStage.h"
#include "editor/SettingsTestSupport.h"
#include "core/LoopbackHttpServer.h"
#include "editor/AltivoSettingsPage.h"
#include "editor/EditorTestSupport.h"

#include <editor/OrvaneAudioProcessorEditor.h>
#include <presets/OrvanePresetManager.h>

namespace
{
/** The shell with the limiter's settings page and a stand-in main page. */
class SettingsEditor : public OrvaneAudioProcessorEditor<AltivoProcessor>
{
public:
    // The height is the 32 pixels above the settings page plus its own 720, which gives the bounds
    // (0, 32, 1000, 720) expected below.
    explicit SettingsEditor (AltivoProcessor& p) : OrvaneAudioProcessorEditor<AltivoProcessor> (p, 1000.0f, 752.0f) {}

    std::unique_ptr<OrvanePage> createMainPage (bool) override { return std::make_unique<RecordingPage> (true, 60); }
    std::unique_ptr<OrvanePage> createSettingsPage() override
    {
        return std::make_unique<AltivoSettingsPage> (productProcessor, *this);
    }
    // Dereferences the cast unchecked, so it may be called only once the shell has its settings
    // page.
    AltivoSettingsPage& settings() { return *dynamic_cast<AltivoSettingsPage*> (getNavBar()->getPresetBar().getSettingsPage()); }
};

// The processor stays null until open() so that a test can first build one under its own update
// server. The editor refers to the processor and must be destroyed first.
struct SettingsStage : ::testing::Test
{
    ScopedTestHome home;
    RecordedLaunches recorded;
    std::unique_ptr<AltivoProcessor> processor;
    std::unique_ptr<SettingsEditor> editor;

    void open()
    {
        if (processor == nullptr)
            processor = std::make_unique<AltivoProcessor>();
        editor = std::make_unique<SettingsEditor> (*processor);
        // The main page appears only after messages have run. A failed assertion here leaves
        // open() alone; the calling test carries on.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; }));
        editor->showPage (&editor->settings());
    }
    ~SettingsStage() override
    {
        // Messages already queued are delivered while the editor still exists, and those left by
        // its destruction while the processor does.
        pumpMessages (20);
        editor.reset();
        pumpMessages (10);
        processor.reset();
    }
    AltivoSettingsPage& page() { return editor->settings(); }
    float plain (const juce::String& id) { return altivo_test::get (*processor, id); }
};
} // namespace

TEST_F (SettingsStage, SectionsStackAsTheProductsDoWithTheAudioSectionUnderInfo)
{
    open();
    auto& settings = page();
    ASSERT_EQ (settings.getBounds(), juce::Rectangle<int> (0, 32, 1000, 720));
    // The sections stack with gaps of 24: info ends at 28 + 230 = 258 and audio starts at 282,
    // audio ends at 354 and graphics starts at 378, graphics ends at 594 and presets starts at
    // 618. Presets ends at 720, the bottom of the page.
    EXPECT_EQ (settings.infoSection.getBounds(), juce::Rectangle<int> (0, 28, 1000, 230));
    EXPECT_EQ (settings.audioSection.getBounds(), juce::Rectangle<int> (0, 282, 1000, 72));
    EXPECT_EQ (settings.graphicsSection.getBounds(), juce::Rectangle<int> (0, 378, 1000, 216));
    EXPECT_EQ (settings.presetsSection.getBounds(), juce::Rectangle<int> (0, 618, 1000, 102));
    EXPECT_EQ (settings.audioSection.ditherBox.getBounds(), juce::Rectangle<int> (570, 36, 130, 20));
    EXPECT_FALSE (settings.showsPresetBar());
    EXPECT_EQ (settings.infoSection.logo.getTooltip(), "Orvane Altivo version 1.15.6 Intel");
    EXPECT_EQ (settings.infoSection.versionLabel.getText(), "v1.15.6");

    // Twice the scale: the editor grows, the sections follow.
    altivo_test::set (*processor, "uiscale", 2.0f);
    settings.setSize (2000, 1440);
    // Width and height double, from 1000 x 72 to 2000 x 144, but the top moves from 282 to 548 and
    // not to 564, so the vertical offset is not simply scaled by two.
    EXPECT_EQ (settings.audioSection.getBounds(), juce::Rectangle<int> (0, 548, 2000, 144));
}

TEST_F (SettingsStage, BoundControlsWriteTheirParametersAtOnce)
{
    open();
    auto& settings = page();

    // Dither: the user steps the box with the keyboard.
    EXPECT_EQ (plain ("dither"), 0.0f);
    settings.audioSection.ditherBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    settings.audioSection.ditherBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    settings.audioSection.ditherBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // A combo box reports its change asynchronously, so the parameter is read only after the
    // messages have run. Three steps down from 0 give 3.
    pumpMessages (30);
    EXPECT_EQ (plain ("dither"), 3.0f);
    EXPECT_EQ (settings.audioSection.ditherBox.getText(), "16 bit");

    const auto meters = plain ("showmeters");
    clickOn (settings.graphicsSection.metersButton);
    EXPECT_NE (plain ("showmeters"), meters);

    const auto openGL = plain ("useOGL");
    clickOn (settings.graphicsSection.openGLButton);
    EXPECT_NE (plain ("useOGL"), openGL);

    // Starting from 50 leaves room to rise, and the pump lets the knob take that value before the
    // drag begins. Dragging upwards, a negative dy, raises it.
    altivo_test::set (*processor, "meterbrightness", 50.0f);
    pumpMessages (120);
    AltivoPageStage::drag (settings.graphicsSection.brightnessKnob, 0.0f, -40.0f);
    EXPECT_GT (plain ("meterbrightness"), 50.0f);

    settings.graphicsSection.schemeBox.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    pumpMessages (30);
    EXPECT_EQ (plain ("colorscheme"), 0.0f);
}

TEST_F (SettingsStage, ButtonsOpenOnlyThroughTheLauncherAndRunAsksForTheTour)
{
    open();
    auto& settings = page();

    // REVEAL shows the presets folder, SHOW the guide once it exists: argument vectors, no shell.
    clickOn (settings.presetsSection.revealButton);
    clickOn (settings.infoSection.showButton);
    auto guide = processor->getUserGuideFile();
    // The first click on SHOW came before the guide existed and must open nothing. With the file
    // written, the second click opens it, so three clicks in all leave exactly two launches.
    ASSERT_TRUE (guide.getParentDirectory().createDirectory());
    ASSERT_TRUE (guide.replaceWithText ("guide"));
    clickOn (settings.infoSection.showButton);
    ASSERT_EQ (recorded.launches.size(), 2);
    EXPECT_EQ (recorded.launches[0], "xdg-open|" + processor->presetManager->getPresetRoot().getFullPathName());
    EXPECT_EQ (recorded.launches[1], "xdg-open|" + guide.getFullPathName());

    // SAVE stores the current settings as the default preset.
    altivo_test::set (*processor, "ceiling2", -3.0f);
    clickOn (settings.presetsSection.saveButton);
    ASSERT_NE (processor->presetManager->getDefaultPreset(), nullptr);
    EXPECT_TRUE (processor->presetManager->getDefaultPreset()->getFile().existsAsFile());

    // RUN asks the main page for the tour and goes back to it; the exit cross goes back too.
    clickOn (settings.infoSection.runButton);
    EXPECT_TRUE (static_cast<bool> (processor->runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey)));
    EXPECT_EQ (editor->getCurrentPage(), editor->getMainPage());
    // RUN has already returned to the main page, so the settings page is shown again; otherwise
    // the check on the exit cross would pass without the cross doing anything.
    editor->showPage (&settings);
    clickOn (settings.navComponent.exitButton);
    EXPECT_EQ (editor->getCurrentPage(), editor->getMainPage());
}

TEST_F (SettingsStage, RetryReturnsAtOnceAndTheResultShowsWhenItArrives)
{
    LoopbackHttpServer server;
    server.neverAnswer();
    {
        // The address override lasts only while the processor is built, so the processor has to
        // pick it up there. The later RETRY happens after the override has ended.
        ScopedUpdateServer updates (server.getURL());
        processor = std::make_unique<AltivoProcessor>();
    }
    open();
    auto& info = page().infoSection;
    // The first check has to time out before RETRY appears, which is the state the click needs.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return info.statusButton.isVisible(); }));
    ASSERT_EQ (info.statusButton.getButtonText(), "RETRY");

    // The server still says nothing: the new check waits for its time-outs on its own thread.
    // A server that never answers keeps the check going until both requests have timed
    // out, so a click that ran the check itself returns only after it has ended.
    clickOn (info.statusButton);
    // Checked straight after the click, before any message is pumped: a click that ran the check
    // itself would find the thread already finished.
    EXPECT_TRUE (processor->versionChecker.isThreadRunning()) << "the click waited for the check";
    EXPECT_TRUE (pumpMessagesUntil ([&] { return info.statusLabel.getText() == "Checking for updates..."; }));
    EXPECT_FALSE (info.statusButton.isVisible());
    EXPECT_TRUE (recorded.launches.isEmpty());

    EXPECT_TRUE (pumpMessagesUntil ([&] { return info.statusButton.isVisible(); }));
    EXPECT_EQ (info.statusLabel.getText(), "Could not obtain latest version info!");
}

TEST_F (SettingsStage, UpdateOpensOnlyAWebFollowUpAddress)
{
    struct Case
    {
        const char* followUp;
        const char* launched; // empty: nothing opens
    };
    const Case cases[] = {
        { "https://orvane.audio/download/altivo", "xdg-open|https://orvane.audio/download/altivo" },
        { "file:///etc/passwd", "" },
        { "javascript:alert(1)", "" },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.followUp);
        LoopbackHttpServer server;
        // The address is pasted into the JSON unescaped, so a case containing a quote or a
        // backslash would break the reply.
        server.replyWith (juce::String ("{\"messageVersion\": \"1.0\", \"shouldShowAlert\": true, \"tooltip\": \"There is an "
                                        "update available: v1.16.0. Click to download\", \"followupURL\": \"")
                          + c.followUp + "\"}");
        {
            ScopedUpdateServer updates (server.getURL());
            processor = std::make_unique<AltivoProcessor>();
        }
        open();
        auto& info = page().infoSection;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return info.statusButton.isVisible(); }));
        // The button offers UPDATE for every case, the refused addresses included, so the refusal
        // has to show at the click.
        EXPECT_EQ (info.statusButton.getButtonText(), "UPDATE");
        // The recorder is shared by all cases. Without this, the file: case would still hold the
        // launch of the https case before it and fail.
        recorded.launches.clear();
        clickOn (info.statusButton);
        // Joining the list checks count and content together: no launch gives an empty string, and
        // a second launch would add a comma and more text.
        EXPECT_EQ (recorded.launches.joinIntoString (","), c.launched);
        pumpMessages (20);
        // The editor goes before the processor it refers to. Left alive, it would lose that
        // processor when the next case assigns a new one.
        editor.reset();
        processor.reset();
    }
}

TEST_F (SettingsStage, DrawsAsTheReference)
{
    open();
    auto& settings = page();
    // The status row depends on the network: show the page without it.
    settings.infoSection.statusLabel.setText ({}, juce::dontSendNotification);
    // Nothing pumps messages between here and the snapshot, so a result delivered through the
    // message loop cannot bring the row back.
    settings.infoSection.statusButton.setVisible (false);
    AltivoPageStage::expectMatchesReference (settings.createComponentSnapshot (settings.getLocalBounds()),
                                             "settings-page-modern.png");
}
