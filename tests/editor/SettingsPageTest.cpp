/*
 * Checks the settings page from its parts up to the whole. The layout and update-status tests call
 * plain functions and compare their results with tables, with no window or processor. The page
 * tests open a test editor on its settings page, click buttons through synthesised mouse events
 * and read the outcome from labels, the current page and the recorded launches. Since pages,
 * update checks and colour changes need the message loop, these tests pump messages before they
 * read. The editor is closed in an inner scope before its processor is reset. The last test draws
 * the logo component alone on a bare stage.
 */
#include "EditorTestSupport.h"
#include "SettingsTestSupport.h"
#include "PageEvents.h"
#include "core/LoopbackHttpServer.h"

#include <editor/settings/OrvaneSettingsPage.h>
#include <editor/settings/PluginInfoComponent.h>
#include <editor/settings/SettingsLayout.h>
#include <editor/settings/VersionStatusView.h>
#include <gui/OrvaneLookAndFeel.h>
#include <presets/OrvanePresetManager.h>

#include <gtest/gtest.h>

namespace
{
// A logo whose one shape is in the recolourable black.
const char logoSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150\" height=\"40\">"
                       "<rect x=\"0\" y=\"0\" width=\"150\" height=\"40\" fill=\"#000000\"/></svg>";

// An editor whose settings page is the product's real one, built around the logo above, so that
// tests can reach its sections and buttons directly.
class SettingsEditor : public TestEditor
{
public:
    using TestEditor::TestEditor;
    std::unique_ptr<OrvanePage> createSettingsPage() override
    {
        // The size leaves out the literal's terminating zero, so only the SVG text itself is
        // handed over. The array is static and outlives every page made from it.
        return std::make_unique<OrvaneSettingsPage> (productProcessor, *this, logoSvg, sizeof (logoSvg) - 1);
    }
    // The cast result is dereferenced unchecked, so this may be called only once the editor has
    // built its pages; openSettings waits for that first.
    OrvaneSettingsPage& settings() { return *dynamic_cast<OrvaneSettingsPage*> (getNavBar()->getPresetBar().getSettingsPage()); }
};

// Returns an editor with its settings page already current. The processor is only borrowed and
// must outlive the returned editor.
std::unique_ptr<SettingsEditor> openSettings (EditorTestProcessor& processor)
{
    auto editor = std::make_unique<SettingsEditor> (processor);
    // The main page appears only after messages have run, and its presence is taken as the sign
    // that the settings page can be asked for as well.
    pumpMessagesUntil ([&] { return editor->getMainPage() != nullptr; });
    editor->showPage (&editor->settings());
    return editor;
}
} // namespace

TEST (SettingsLayout, SectionsPlaceRowsInACentredColumnWithControlsAtItsRightEdge)
{
    struct Case
    {
        int width, height;
        float scale;
        juce::Rectangle<int> title, firstRow, firstControl, lastRow;
    };
    // The column is 400 units wide and centred, and the 130-unit controls end at its right edge:
    // at width 600 it starts at (600 - 400) / 2 = 100, and a control at 500 - 130 = 370. The title
    // keeps 16 units free on both sides, hence 600 - 32 = 568. At width 100 the same sum gives
    // -150, so the column overhangs both sides evenly. At height 90 the row at 80 keeps 10 of its
    // 20 pixels, and the last row, due at 170, is held at 90 with no height.
    const Case infoCases[] = {
        // 600 wide at scale 1: the column runs from 100 to 500, controls from 370.
        { 600, 400, 1.0f, { 16, 0, 568, 20 }, { 100, 80, 400, 20 }, { 370, 80, 130, 20 }, { 100, 170, 400, 20 } },
        // Scale 2: the column is 800 wide in a 1000-pixel section.
        { 1000, 800, 2.0f, { 32, 0, 936, 40 }, { 100, 160, 800, 40 }, { 640, 160, 260, 40 }, { 100, 340, 800, 40 } },
        // Narrower than the column: the control is held to the column's width.
        { 100, 400, 1.0f, { 16, 0, 68, 20 }, { -150, 80, 400, 20 }, { 120, 80, 130, 20 }, { -150, 170, 400, 20 } },
        // Too short: later rows shrink to nothing instead of running off the section.
        { 600, 90, 1.0f, { 16, 0, 568, 20 }, { 100, 80, 400, 10 }, { 370, 80, 130, 10 }, { 100, 90, 400, 0 } },
    };
    for (const auto& c : infoCases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " @" + juce::String (c.scale));
        const auto s = SettingsLayout::info (c.width, c.height, c.scale);
        EXPECT_EQ (s.title, c.title);
        EXPECT_EQ (s.rows.front(), c.firstRow);
        EXPECT_EQ (s.controls.front(), c.firstControl);
        EXPECT_EQ (s.rows.back(), c.lastRow);
    }

    const auto info = SettingsLayout::info (600, 400, 1.0f);
    // The logo is centred on the section: (600 - 150) / 2 = 225.
    EXPECT_EQ (info.logo, juce::Rectangle<int> (225, 30, 150, 40));

    // Graphics: gaps of 16, the brightness knob 22 tall centred on its row, the note's two
    // lines one gap below, ending where the section's 216 units end.
    const auto g = SettingsLayout::graphics (600, 400, 1.0f);
    // Rows of 20 with gaps of 16 step by 36, which puts the four rows at 36, 72, 108 and 144.
    EXPECT_EQ (g.rows[0], juce::Rectangle<int> (100, 36, 400, 20));
    EXPECT_EQ (g.controls[0], juce::Rectangle<int> (370, 36, 130, 20));
    // The knob is 2 taller than its row at 72, so it starts one pixel above it, at 71.
    EXPECT_EQ (g.controls[1], juce::Rectangle<int> (370, 71, 130, 22));
    EXPECT_EQ (g.rows[3], juce::Rectangle<int> (100, 144, 400, 20));
    // The last row ends at 164 and one gap leads to 180; 36 more for the note reach 216.
    EXPECT_EQ (g.note, juce::Rectangle<int> (100, 180, 400, 36));

    // At scale 1.5 the column is exactly as wide as the section, so rows start at 0. The second
    // row lies at 72 × 1.5 = 108, and its control takes 130 × 1.5 = 195 from the right: 600 - 195
    // = 405.
    const auto p = SettingsLayout::presets (600, 200, 1.5f);
    EXPECT_EQ (p.rows[1], juce::Rectangle<int> (0, 108, 600, 30));
    EXPECT_EQ (p.controls[1], juce::Rectangle<int> (405, 108, 195, 30));

    // Navigation strip: an 18-unit band centred in the strip, the exit square 4 units from the right.
    const auto n1 = SettingsLayout::navStrip (400, 32, 1.0f);
    // The band's top is (32 - 18) / 2 = 7 and the square's left edge 400 - 4 - 18 = 378. At scale
    // 2 every unit doubles, the margin too: 800 - 8 - 36 = 756.
    EXPECT_EQ (n1.title, juce::Rectangle<int> (0, 7, 400, 18));
    EXPECT_EQ (n1.exit, juce::Rectangle<int> (378, 7, 18, 18));
    const auto n2 = SettingsLayout::navStrip (800, 64, 2.0f);
    EXPECT_EQ (n2.title, juce::Rectangle<int> (0, 14, 800, 36));
    EXPECT_EQ (n2.exit, juce::Rectangle<int> (756, 14, 36, 36));
}

TEST (VersionStatusView, EachCheckStateHasItsTextAndButton)
{
    using R = OrvaneVersionChecker::Report;
    // One report from the version checker and what the page must show for it. Where no button is
    // expected, the empty buttonText is a placeholder that is not compared.
    struct Case
    {
        const char* what;
        R report;
        bool known;
        const char* text;
        bool centred;
        bool buttonVisible;
        const char* buttonText;
        const char* tooltip;
    };
    // The version number arrives bare and gains its "v" in the text. The error reason goes into
    // the button's tooltip, not into the label. A state outside 0 to 2 must give an empty text
    // marked as not known.
    const Case cases[] = {
        { "checking", R { 0, false, {}, {}, {} }, true, "Checking for updates...", true, false, "", "" },
        { "latest", R { 2, false, "1.15.6", {}, {} }, true, "You are running the latest available version", true, false, "", "" },
        { "newer", R { 2, true, "1.16.0", {}, {} }, true, "Newer version (v1.16.0) is available for download:", false, true,
          "UPDATE", "" },
        { "failed", R { 1, false, {}, "Both primary and fallback URL failed", {} }, true, "Could not obtain latest version info!",
          false, true, "RETRY", "Both primary and fallback URL failed" },
        { "unknown state", R { 7, false, {}, {}, {} }, false, "", true, false, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto v = VersionStatusView::forReport (c.report);
        EXPECT_EQ (v.known, c.known);
        EXPECT_EQ (v.text, c.text);
        EXPECT_EQ (v.centred, c.centred);
        // Messages without a button are centred and dimmed to 0.75; those that offer an action are
        // left-aligned at full strength.
        EXPECT_FLOAT_EQ (v.alpha, c.centred ? 0.75f : 1.0f);
        EXPECT_EQ (v.buttonVisible, c.buttonVisible);
        if (c.buttonVisible)
        {
            EXPECT_EQ (v.buttonText, c.buttonText);
        }
        EXPECT_EQ (v.buttonTooltip, c.tooltip);
    }
}

TEST (SettingsPage, FailedCheckOffersRetryAndTheButtonsActThroughTheLauncher)
{
    ScopedTestHome home;
    auto processor = std::make_unique<EditorTestProcessor>();
    // Collects what the page would open, so that the clicks below can be checked as text.
    RecordedLaunches recorded;
    {
        auto editor = openSettings (*processor);
        auto& page = editor->settings();
        EXPECT_EQ (editor->getCurrentPage(), &page);
        EXPECT_FALSE (page.showsPresetBar());
        EXPECT_EQ (page.getNavigationComponent()->getPreferredWidth(), -1);

        // Nothing listens on the update port: the check fails and RETRY carries the reason.
        auto& info = page.infoSection;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return info.statusButton.isVisible(); }));
        EXPECT_EQ (info.statusLabel.getText(), "Could not obtain latest version info!");
        EXPECT_EQ (info.statusButton.getButtonText(), "RETRY");
        EXPECT_EQ (info.statusButton.getTooltip(), "Both primary and fallback URL failed");
        EXPECT_EQ (info.versionLabel.getText(), "v1.15.6");
        EXPECT_EQ (info.logo.getTooltip(), "Orvane Testprod version 1.15.6 Intel");

        // RETRY checks again on the checker's thread, never opening anything.
        clickOn (info.statusButton);
        // The first check already left the status at failed, so the status alone can't show that
        // the second one has ended; the thread must have stopped too.
        EXPECT_TRUE (pumpMessagesUntil ([&] {
            return processor->versionChecker.getStatus() == OrvaneVersionChecker::failed
                   && ! processor->versionChecker.isThreadRunning();
        }));

        // SHOW and REVEAL open existing files with an argument vector; a missing guide opens nothing.
        clickOn (info.showButton);
        // The list has been filling since before the editor opened, so its being empty also shows
        // that RETRY launched nothing.
        EXPECT_TRUE (recorded.launches.isEmpty());
        auto guide = processor->getUserGuideFile();
        // Writing a file doesn't create its folder, so the folder is made first.
        ASSERT_TRUE (guide.getParentDirectory().createDirectory());
        ASSERT_TRUE (guide.replaceWithText ("guide"));
        clickOn (info.showButton);
        clickOn (page.presetsSection.revealButton);
        // Two entries in the order of the clicks, each the program and its argument joined by a
        // bar. The earlier SHOW without a guide left no entry.
        ASSERT_EQ (recorded.launches.size(), 2);
        EXPECT_EQ (recorded.launches[0], "xdg-open|" + guide.getFullPathName());
        EXPECT_EQ (recorded.launches[1], "xdg-open|" + processor->presetManager->getPresetRoot().getFullPathName());

        // RUN asks the main page for the tour and goes back to it.
        clickOn (info.runButton);
        // The click runs its handler before clickOn returns, so the request and the page change
        // can be read without pumping.
        EXPECT_TRUE (static_cast<bool> (processor->runtimeProperties.getBoolValue (OrvaneSettingsPage::runTutorialKey)));
        EXPECT_EQ (editor->getCurrentPage(), editor->getMainPage());

        // The exit cross goes back too.
        editor->showPage (&page);
        clickOn (page.navComponent.exitButton);
        EXPECT_EQ (editor->getCurrentPage(), editor->getMainPage());
        pumpMessages (20);
    }
    // Done by hand because locals are destroyed in reverse order: left to itself, the processor
    // would outlive the launch recorder declared after it.
    processor.reset();
}

TEST (SettingsPage, NewerVersionOffersUpdateWhichOpensTheFollowUpAddress)
{
    ScopedTestHome home;
    LoopbackHttpServer server;
    // The reply has no field for the new version; the "v1.16.0" the label shows can only come from
    // the tooltip sentence. The messageVersion of 1.0 must not be taken for it.
    server.replyWith ("{\"messageVersion\": \"1.0\", \"shouldShowAlert\": true, \"tooltip\": \"There is an update "
                      "available: v1.16.0. Click to download\", \"followupURL\": \"https://orvane.audio/download\"}");
    std::unique_ptr<EditorTestProcessor> processor;
    {
        // The test address is in force only while the processor is constructed, so the processor
        // must pick it up there. The pointer is declared outside to keep the processor after this
        // scope ends.
        ScopedUpdateServer updates (server.getURL());
        processor = std::make_unique<EditorTestProcessor>();
    }
    RecordedLaunches recorded;
    {
        auto editor = openSettings (*processor);
        auto& info = editor->settings().infoSection;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return info.statusButton.isVisible(); }));
        EXPECT_EQ (info.statusLabel.getText(), "Newer version (v1.16.0) is available for download:");
        EXPECT_EQ (info.statusLabel.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_EQ (info.statusButton.getButtonText(), "UPDATE");
        EXPECT_EQ (info.statusButton.getTooltip(), "");

        clickOn (info.statusButton);
        ASSERT_EQ (recorded.launches.size(), 1);
        // The button opens the reply's followupURL unchanged.
        EXPECT_EQ (recorded.launches[0], "xdg-open|https://orvane.audio/download");
        pumpMessages (20);
    }
    processor.reset();
}

TEST (SettingsPage, LogoFollowsEachSchemeChangeFromTheColourItLastHad)
{
    ScopedTestHome home;
    auto processor = std::make_unique<EditorTestProcessor>();
    {
        auto editor = openSettings (*processor);
        auto& logo = editor->settings().infoSection.logo;
        // Before any scheme change the logo still counts as having the black its SVG is filled
        // with.
        EXPECT_EQ (logo.getCurrentLogoColour(), juce::Colour (0xff000000));

        // Two changes in a row matter: after the first, the black is gone from the logo, so the
        // second works only if the colour set by the first is the one replaced.
        for (const int scheme : { 0, 2 })
        {
            SCOPED_TRACE (scheme);
            setPlain (*processor->colourSchemeParameter, static_cast<float> (scheme));
            pumpMessagesUntil (
                [&] { return logo.findColour (OrvaneLookAndFeel::textColourId) != logo.getCurrentLogoColour() || scheme == 1; });
            const auto text = logo.findColour (OrvaneLookAndFeel::textColourId);
            const auto image = logo.createComponentSnapshot (logo.getLocalBounds());
            EXPECT_EQ (logo.getCurrentLogoColour(), text);
            // The logo's rectangle fills its whole drawing, so the middle pixel lies inside the
            // shape and shows the colour really drawn, not just the one remembered.
            EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2), text);
        }
        pumpMessages (20);
    }
    processor.reset();
}

TEST (PluginInfo, EachModeDrawsItsContentAndKeepsItsProportions)
{
    OrvaneLookAndFeel lookAndFeel (nullptr);
    juce::Component stage;
    stage.setLookAndFeel (&lookAndFeel);
    stage.setBounds (0, 0, 400, 100);
    const auto text = lookAndFeel.findColour (OrvaneLookAndFeel::textColourId);

    // The colour passed is the logo's own fill, the one to be replaced by the scheme's text
    // colour.
    PluginInfoComponent info (logoSvg, sizeof (logoSvg) - 1, juce::Colour (0xff000000), "Orvane Test version 1.0.0 Intel");
    stage.addAndMakeVisible (info);
    info.setBounds (0, 0, 120, 32);
    EXPECT_EQ (info.getMode(), PluginInfoComponent::drawingMode);
    EXPECT_EQ (info.getPreferredWidth (20), 75); // 150 × 20 / 40

    // An image: its own proportions, 300 without one.
    info.showImage ({});
    EXPECT_EQ (info.getMode(), PluginInfoComponent::imageMode);
    EXPECT_EQ (info.getPreferredWidth (20), 300);
    juce::Image red (juce::Image::ARGB, 50, 10, true);
    red.clear (red.getBounds(), juce::Colours::red);
    info.showImage (red);
    // 20 high at the image's 50 to 10 gives 100.
    EXPECT_EQ (info.getPreferredWidth (20), 100);
    auto snapshot = info.createComponentSnapshot (info.getLocalBounds());
    // The middle of the 120 × 32 bounds, which the image covers even when its proportions leave
    // bands above and below it.
    EXPECT_EQ (snapshot.getPixelAt (60, 16), juce::Colours::red);

    // A text: its width in its font at the height (display scale 1 on the test display),
    // drawn in the scheme's text colour and drawn again when the size changes.
    const auto font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::bold);
    info.showText ("ORVANE", font);
    EXPECT_EQ (info.getMode(), PluginInfoComponent::textMode);
    // Without any display there is no primary one to ask, so the scale is taken as 1.
    const auto scale = juce::Desktop::getInstance().getDisplays().displays.isEmpty()
                           ? 1.0f
                           : (float) juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale;
    // The font's own height of 10 plays no part: it is replaced by the height asked for times the
    // display scale. Rounding up keeps the last letter from being cut.
    EXPECT_EQ (info.getPreferredWidth (20), (int) std::ceil (font.withHeight (20.0f * scale).getStringWidthFloat ("ORVANE")));
    info.setBounds (0, 0, info.getPreferredWidth (32), 32);
    snapshot = info.createComponentSnapshot (info.getLocalBounds());
    auto inked = 0;
    for (int y = 0; y < snapshot.getHeight(); ++y)
        for (int x = 0; x < snapshot.getWidth(); ++x)
            inked += snapshot.getPixelAt (x, y) == text ? 1 : 0;
    // Only pixels of exactly the text colour count, so blended letter edges are left out and the
    // solid strokes alone must pass 50.
    EXPECT_GT (inked, 50);
    // A clear corner shows that the text is drawn without a background.
    EXPECT_EQ (snapshot.getPixelAt (0, 0).getAlpha(), 0);
    stage.setLookAndFeel (nullptr);
}
