#pragma once

#include "TextFitAudit.h"
#include "core/MessagePump.h"
#include "core/TestProcessors.h"
#include "editor/OpenEditorOnDesktop.h"
#include "support/ParameterAccess.h"

#include <editor/ScalableMultiPageOpenGLEditor.h>
#include <editor/settings/OrvaneSettingsPage.h>
#include <presets_ui/OrvanePresetBar.h>
#include <presets_ui/PresetLibraryPage.h>
#include <presets_ui/PresetSavePage.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

/** One page of an editor as a user reaches it: the main page with some parameters set
    (which sub-page or meter view it shows), or one of the pages of the preset bar. */
struct EditorView
{
    enum class Page
    {
        main,
        settings,
        library,
        save
    };
    juce::String name;
    std::vector<std::pair<juce::String, float>> parameters;
    Page page = Page::main;
    /** Puts the shown page into a state of interest (null: none), just before the check. */
    std::function<void (ScalableMultiPageOpenGLEditor&)> prepare;
};

inline EditorView makeView (const juce::String& name, std::vector<std::pair<juce::String, float>> parameters,
                            EditorView::Page page = EditorView::Page::main)
{
    EditorView view;
    view.name = name;
    view.parameters = std::move (parameters);
    view.page = page;
    return view;
}

/** The views every product has beyond its main page: the settings, the library (also
    as it looks while a scan runs) and the save page. */
inline std::vector<EditorView> withPresetAndSettingsPages (std::vector<EditorView> views)
{
    const auto scanShown = [] (bool scanning) {
        return [scanning] (ScalableMultiPageOpenGLEditor& editor) {
            dynamic_cast<OrvanePresetBar&> (editor.getNavBar()->getPresetBar())
                .getLibraryPageObject()
                .showScanState (scanning, 0, 0.0f);
        };
    };
    // The OpenGL note as usual, and as a system that renders OpenGL in software gets it.
    const auto openGLNote = [] (bool refused) {
        return [refused] (ScalableMultiPageOpenGLEditor& editor) {
            auto* settings = dynamic_cast<OrvaneSettingsPage*> (
                dynamic_cast<OrvanePresetBar&> (editor.getNavBar()->getPresetBar()).getSettingsPage());
            ASSERT_NE (settings, nullptr);
            settings->graphicsSection.showOpenGLNote (refused);
        };
    };
    views.push_back (makeView ("settings", {}, EditorView::Page::settings));
    views.back().prepare = openGLNote (false);
    views.push_back (makeView ("settings, OpenGL refused", {}, EditorView::Page::settings));
    views.back().prepare = openGLNote (true);
    views.push_back (makeView ("library", {}, EditorView::Page::library));
    views.back().prepare = scanShown (false);
    views.push_back (makeView ("library while scanning", {}, EditorView::Page::library));
    views.back().prepare = scanShown (true);
    views.push_back (makeView ("save", {}, EditorView::Page::save));
    return views;
}

/** A fault still open: a text (as quoted in the messages) that is still cut at one
    scale, with the reason it is left for now. */
struct OpenTextFault
{
    const char* text;
    float scale;
    const char* reason;
};

/** The scales from 0.5 to 2 that a host reaches by resizing the window, every 0.05 but
    for the design scale the resize starts from: the two ends too, so that what the
    design scale shows is looked for there as well. */
inline std::vector<float> sweptScales()
{
    std::vector<float> scales;
    for (int step = 10; step <= 40; ++step)
        if (step != 20)
            scales.push_back (0.05f * static_cast<float> (step));
    return scales;
}

/** Warps the X pointer to the display's far corner, past the editor at its largest
    (which the display holds in 85 % of its height), and lets the editor hear it. */
inline void moveThePointerOffTheEditor (const juce::Component& editor)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto corner = displays.getTotalBounds (true).getBottomRight() - juce::Point<int> (1, 1);
    juce::Desktop::setMousePosition (corner);
    pumpMessagesUntil ([&] { return ! editor.getScreenBounds().contains (juce::Desktop::getMousePosition()); });
    pumpMessages (20);
}

/** Lets the messages already posted run (a resize's own follow-ups), without waiting
    for timers. */
inline void deliverPostedMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Opens the product's editor at the scales 0.5, 1 and 2 and shows each view in each
    colour scheme (each text checked for fit, for the value it reads, for its drawn
    contrast, against the controls and, at the swept scales, for being there at all); at scale 1 each view is also resized through
   every scale of sweptScales() as a host resizing the window does (the layout runs at once, so this is cheap). Returns every text
   fault found, each with where it was seen, except those the open list names (seen at its scale only); an entry of that list that
    matches nothing is returned as a fault too, so the list only ever shrinks. The
    display must hold the editor at scale 2. Message thread. */
template <typename Editor, typename Processor>
std::vector<juce::String> textFaultsOnEveryView (Processor& processor, const std::vector<EditorView>& views, float designWidth,
                                                 const std::vector<OpenTextFault>& stillOpen = {})
{
    std::map<juce::String, juce::StringArray> seenAt;
    // The product's frequencies by scale, over all its views: one way of writing them.
    std::map<juce::String, text_fit::FrequencyWriting> frequenciesByScale;
    for (const auto scale : { 0.5f, 1.0f, 2.0f })
    {
        parameter_access::set (processor, "uiscale", scale);
        auto editor = openEditorOnDesktop<Editor> (processor, false);
        pumpMessagesUntil ([&] { return std::abs (static_cast<float> (editor->getWidth()) - designWidth * scale) <= 1.0f; });
        if (std::abs (static_cast<float> (editor->getWidth()) - designWidth * scale) > 1.0f)
        {
            ADD_FAILURE() << "the display cannot hold the editor at scale " << scale;
            continue;
        }
        auto& presetBar = dynamic_cast<OrvanePresetBar&> (editor->getNavBar()->getPresetBar());
        // The pointer is put off the editor: a band under it shows its switch in place of
        // its number, and which band that is moves with every resize.
        moveThePointerOffTheEditor (*editor);
        for (int scheme = 0; scheme < 3; ++scheme)
        {
            parameter_access::set (processor, "colorscheme", static_cast<float> (scheme));
            for (const auto& view : views)
            {
                for (const auto& [id, value] : view.parameters)
                    parameter_access::set (processor, id, value);
                switch (view.page)
                {
                case EditorView::Page::main:
                    editor->showMainPage();
                    break;
                case EditorView::Page::settings:
                    editor->showPage (presetBar.getSettingsPage());
                    break;
                case EditorView::Page::library:
                    editor->showPage (presetBar.getLibraryPage());
                    break;
                case EditorView::Page::save:
                    editor->showPage (&presetBar.getSavePage());
                    break;
                }
                pumpMessages (80);
                if (view.prepare)
                    view.prepare (*editor);
                std::vector<text_fit::PlacedText> atDesignScale;
                const auto check = [&] (const juce::String& scaleText, bool withContrast) {
                    const auto where = "scale " + scaleText + ", scheme " + juce::String (scheme) + ", " + view.name;
                    const auto texts = text_fit::collect (*editor);
                    text_fit::noteFrequencyWriting (texts, view.name + ", scheme " + juce::String (scheme),
                                                    frequenciesByScale[scaleText]);
                    auto faults = text_fit::faultsIn (texts);
                    for (auto&& more : { text_fit::readingFaultsIn (texts), text_fit::controlOverlapsIn (texts, *editor),
                                         text_fit::uncaptionedMeterValuesIn (texts), text_fit::valuesOverTheirFramesIn (texts) })
                        faults.insert (faults.end(), more.begin(), more.end());
                    for (auto&& more :
                         { text_fit::captionsMissing (atDesignScale, texts), text_fit::textsOnTheirOwnFramesIn (texts) })
                        faults.insert (faults.end(), more.begin(), more.end());
                    if (withContrast)
                    {
                        const auto snap = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
                        const auto contrastFaults =
                            text_fit::contrastFaultsIn (texts, snap, text_fit::pictureWithoutLabels (*editor, texts));
                        faults.insert (faults.end(), contrastFaults.begin(), contrastFaults.end());
                    }
                    for (const auto& fault : faults)
                        seenAt[fault].addIfNotAlreadyThere (where);
                    return texts;
                };
                atDesignScale = check (juce::String (scale), true);
                if (scale != 1.0f)
                    continue;
                const auto designSize = editor->getLocalBounds();
                const auto swept = sweptScales();
                for (size_t i = 0; i < swept.size(); ++i)
                {
                    editor->setSize (juce::roundToInt (static_cast<float> (designSize.getWidth()) * swept[i]),
                                     juce::roundToInt (static_cast<float> (designSize.getHeight()) * swept[i]));
                    deliverPostedMessages();
                    check (juce::String (swept[i], 2), true);
                }
                // Straight back from the largest: a layout that lags a resize behind shows here.
                editor->setSize (designSize.getWidth(), designSize.getHeight());
                deliverPostedMessages();
                check ("1 (back from " + juce::String (sweptScales().back(), 2) + ")", false);
            }
        }
        editor.reset();
        pumpMessages (20);
    }
    std::vector<juce::String> faults;
    std::vector<bool> used (stillOpen.size(), false);
    for (const auto& [fault, places] : seenAt)
    {
        auto known = false;
        for (size_t i = 0; i < stillOpen.size() && ! known; ++i)
        {
            const auto scalePrefix = "scale " + juce::String (stillOpen[i].scale) + ",";
            auto onlyThere = true;
            for (const auto& place : places)
                onlyThere = onlyThere && place.startsWith (scalePrefix);
            known = fault.startsWith ("\"" + juce::String (juce::CharPointer_UTF8 (stillOpen[i].text)) + "\"") && onlyThere;
            if (known)
                used[i] = true;
        }
        if (! known)
            faults.push_back (fault + "\n    at " + places.joinIntoString ("; "));
    }
    for (const auto& [scaleText, writing] : frequenciesByScale)
        for (const auto& fault : text_fit::frequencyWritingFaults (writing))
            faults.push_back (fault + "\n    at scale " + scaleText);
    for (size_t i = 0; i < stillOpen.size(); ++i)
        if (! used[i])
            faults.push_back ("\"" + juce::String (juce::CharPointer_UTF8 (stillOpen[i].text))
                              + "\" is listed as still open but fits now: take it off the list");
    return faults;
}

/** Fails with every fault found, one per line. */
inline void expectNoTextFaults (const std::vector<juce::String>& faults)
{
    juce::StringArray lines;
    for (const auto& fault : faults)
        lines.add (fault);
    EXPECT_TRUE (faults.empty()) << faults.size() << " text faults:\n" << lines.joinIntoString ("\n");
}

/** The whole check for one product: its processor in a fresh home (the tour marked
    seen), its main-page views plus the preset and settings pages. */
template <typename Processor, typename Editor, typename MainPage>
void expectTextsFitOnEveryView (const std::vector<EditorView>& mainPageViews, float designWidth,
                                const std::vector<OpenTextFault>& stillOpen)
{
    ScopedTestHome home;
    auto processor = std::make_unique<Processor>();
    processor->settingsFile.setValue (MainPage::seenTutorialKey, true);
    expectNoTextFaults (
        textFaultsOnEveryView<Editor> (*processor, withPresetAndSettingsPages (mainPageViews), designWidth, stillOpen));
    pumpMessages (30);
    processor.reset();
}
