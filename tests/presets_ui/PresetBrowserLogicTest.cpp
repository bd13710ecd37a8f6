// Layout tables, texts and file-name rules of the preset browser: pure functions.
#include <presets_ui/DelayedLambdaCaller.h>
#include <presets_ui/LibraryBanksSection.h>
#include <presets_ui/LibraryResultsSection.h>
#include <presets_ui/OrvanePresetComponent.h>
#include <presets_ui/PresetBarLayout.h>
#include <presets_ui/PresetBrowserText.h>
#include <presets_ui/PresetFileNames.h>
#include <presets_ui/PresetLibraryPage.h>
#include <presets_ui/PresetSearchBar.h>
#include <presets_ui/ScaledPreview.h>

#include <gtest/gtest.h>

#include "ManualClock.h"
#include "support/PrivateTemporary.h"

namespace
{
// Edges follow JUCE's rectangle convention: right is x plus width, one past the last pixel, so {
// 6, 30 } is a control 24 pixels wide.
struct Span
{
    int left, right;
};

// Compares the horizontal edges only. The trace adds the given text to a failure message, which
// would otherwise point just at the two shared lines below.
void expectSpan (const juce::Rectangle<int>& r, Span s, const char* what)
{
    SCOPED_TRACE (what);
    EXPECT_EQ (r.getX(), s.left);
    EXPECT_EQ (r.getRight(), s.right);
}
} // namespace

TEST (PresetBarLayout, PlacesEveryControlAtOneThousandPixels)
{
    // At this width the list is centred, (1000 - 240) / 2 = 380 to 620. Its neighbours stand 6
    // pixels away on either side, 374 and 626, and the settings button ends 6 pixels before the
    // right edge, at 994.
    const auto l = PresetBarLayout::compute (1000, 32, 1.0f);
    const std::pair<juce::Rectangle<int>, Span> table[] = { { l.undo, { 6, 30 } },        { l.redo, { 36, 60 } },
                                                            { l.slot, { 76, 112 } },      { l.copy, { 118, 154 } },
                                                            { l.library, { 350, 374 } },  { l.list, { 380, 620 } },
                                                            { l.previous, { 626, 642 } }, { l.next, { 648, 664 } },
                                                            { l.save, { 670, 694 } },     { l.settings, { 970, 994 } } };
    for (const auto& [rect, span] : table)
    {
        expectSpan (rect, span, "control");
        // A 32-pixel bar leaves 6 pixels above and below each 20-pixel control.
        EXPECT_EQ (rect.getY(), 6);
        EXPECT_EQ (rect.getBottom(), 26);
    }
}

TEST (PresetBarLayout, DoublesAtScaleTwoAndPilesUpWhenTooNarrow)
{
    // Bar size and scale grow together, so each measure is twice that of the 1000-pixel bar: list
    // 240 to 480, height 20 to 40, left margin 6 to 12.
    const auto big = PresetBarLayout::compute (2000, 64, 2.0f);
    EXPECT_EQ (big.list.getWidth(), 480);
    EXPECT_EQ (big.undo.getHeight(), 40);
    EXPECT_EQ (big.undo.getX(), 12);

    // Narrower than the list: nothing is hidden or shrunk, controls keep their size.
    const auto narrow = PresetBarLayout::compute (100, 32, 1.0f);
    EXPECT_EQ (narrow.list.getWidth(), 240);
    // Centring still applies when the list is wider than the bar: (100 - 240) / 2 = -70, so a
    // negative x is an accepted result.
    EXPECT_LT (narrow.list.getX(), 0);
    for (const auto& r : { narrow.undo, narrow.redo, narrow.save, narrow.settings })
        EXPECT_EQ (r.getHeight(), 20);
    EXPECT_EQ (narrow.slot.getWidth(), 36);
}

TEST (PresetResultRow, ColumnsLeaveTwoPixelsEachSide)
{
    // The columns begin at 0, 30, 160, 290 and 420. A text cell is inset 2 pixels on both sides,
    // so the name column from 30 to 160 gives 32 to 158. The heart differs: it starts at 0 and
    // ends 4 pixels before its column does.
    const auto b = OrvanePresetComponent::layoutColumns ({ 30, 130, 130, 130, 130 }, 1.0f, 24);
    expectSpan (b[0], { 0, 26 }, "heart");
    expectSpan (b[1], { 32, 158 }, "name");
    expectSpan (b[2], { 162, 288 }, "category");
    expectSpan (b[3], { 292, 418 }, "author");
    expectSpan (b[4], { 422, 548 }, "bank");
}

TEST (LibraryResultsTable, SizesColumnsInProportionWithoutStoredWidths)
{
    // The first column is fixed at 30 pixels. The other 800 are shared 2:1:1:1, giving 320 and
    // three times 160, and the widths add up to the full 830.
    const auto w = LibraryResultsSection::proportionalWidths (830, 1.0f);
    EXPECT_EQ (w, (OrvanePresetComponent::ColumnWidths { 30, 320, 160, 160, 160 }));
}

TEST (LibraryResultsTable, ReadsStoredWidthsWithZerosForMissingOrBadTokens)
{
    // In the last row "abc" reads as 0, the space before 50 is ignored, -4 is passed on unchanged
    // and the sixth token is dropped. Whoever uses the result must therefore be ready for zero and
    // negative widths.
    const std::pair<const char*, OrvanePresetComponent::ColumnWidths> table[] = {
        { "30,130,130,130,130", { 30, 130, 130, 130, 130 } },
        { "30", { 30, 0, 0, 0, 0 } },
        { "30,abc, 50,-4,7,99", { 30, 0, 50, -4, 7 } }
    };
    for (const auto& [text, widths] : table)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (PresetLibraryPage::parseColumnWidths (text), widths);
    }
}

TEST (BankTiles, CountBadgeTexts)
{
    // The unit is chosen from the count before rounding: 999999 is still below a million, so it
    // shows as 1000.0K and not 1.0M. A half is not rounded up here: 1250 is 1.25 thousand and
    // shows as 1.2K.
    const std::pair<int, const char*> table[] = { { 999, "999" },         { 1000, "1.0K" },      { 1250, "1.2K" },
                                                  { 1500, "1.5K" },       { 999999, "1000.0K" }, { 1000000, "1.0M" },
                                                  { 1000000000, "A LOT" } };
    for (const auto& [count, text] : table)
        EXPECT_EQ (PresetBrowserText::formatPresetCount (count), text) << count;
}

TEST (BankTiles, SevenBanksInThreeColumnsLeaveTheLastUnderTheFirst)
{
    // Tiles 150 high and 134 wide with 37-pixel gaps: 560 pixels hold three columns.
    const auto grid = LibraryBanksSection::layoutTiles (560, 400, 7, 1.0f);
    // Three columns take 3 * 134 + 2 * 37 = 476 of the 560 pixels; a fourth would bring that to
    // 647. The test stops here on any other count because the tile indices below assume rows of
    // three.
    ASSERT_EQ (grid.columns, 3);
    // Index 6 is row 2, column 0, and index 3 opens row 1, so the seventh tile shares its x with
    // the first and lies below the fourth.
    EXPECT_EQ (grid.tiles[6].getX(), grid.tiles[0].getX());
    EXPECT_GT (grid.tiles[6].getY(), grid.tiles[3].getY());
    // A panel with no room for a tile still has one column.
    EXPECT_EQ (LibraryBanksSection::layoutTiles (0, 0, 3, 1.0f).columns, 1);
}

TEST (ResultsCaption, CountsInTheRightNumberAndSaysWhetherFiltersApply)
{
    // Zero takes the plural, and 11 is listed because it ends in 1 but is still plural: the
    // singular belongs to exactly one preset.
    const struct
    {
        int count;
        bool filtered;
        const char* caption;
    } table[] = { { 0, false, "0 PRESETS" },
                  { 1, false, "1 PRESET" },
                  { 2, false, "2 PRESETS" },
                  { 0, true, "0 PRESETS MATCHING CRITERIA" },
                  { 1, true, "1 PRESET MATCHING CRITERIA" },
                  { 11, true, "11 PRESETS MATCHING CRITERIA" } };
    for (const auto& c : table)
        EXPECT_EQ (PresetBrowserText::resultsCaption (c.count, c.filtered), c.caption)
            << c.count << (c.filtered ? " filtered" : "");
}

TEST (PresetNames, CapitaliseWordsKeepsSpacingAndQuotedSections)
{
    // Letters after the first of a word are lowered, so an acronym such as "EDM" loses its
    // capitals. The double space shows that the text is not split and joined again with single
    // spaces.
    const std::pair<const char*, const char*> table[] = {
        { "deep  bass", "Deep  Bass" }, { "EDM", "Edm" }, { "deep house", "Deep House" }, { "", "" }
    };
    for (const auto& [in, out] : table)
        EXPECT_EQ (PresetBrowserText::capitaliseWords (in), out) << in;
}

TEST (PresetNames, SaveFileNamesAndStems)
{
    // The extension is added unless the name already ends in exactly ".orv". The comparison is
    // case-sensitive, so "Bass.ORV" gets a second one, and any other dot counts as part of the
    // name.
    const std::pair<const char*, const char*> names[] = {
        { "Bass", "Bass.orv" }, { "Bass.orv", "Bass.orv" }, { "Deep.Bass", "Deep.Bass.orv" }, { "Bass.ORV", "Bass.ORV.orv" }
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ (PresetFileNames::saveFileName (in), out) << in;
    // The stem ends at the last dot whatever follows it, so a name that is nothing but an
    // extension has an empty stem.
    EXPECT_EQ (PresetFileNames::nameStem (".orv"), "");
    EXPECT_EQ (PresetFileNames::nameStem ("Deep.Bass.x"), "Deep.Bass");
}

TEST (PresetNames, NamesThatWouldLeaveTheUserFolderAreRefused)
{
    const auto user = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("root/User");
    // A target must lie directly in the user folder, so "a/b" is refused although it would stay
    // below it. The backslash is refused too, even on systems where it is an ordinary character,
    // and so is a leading dot.
    for (const auto* bad : { "../Escape", "a/b", "a\\b", ".hidden", "..", "x/../../y" })
        EXPECT_FALSE (PresetFileNames::userSaveTarget (user, bad).has_value()) << bad;
    const auto ok = PresetFileNames::userSaveTarget (user, "Deep Bass");
    // Stops the test before an empty optional would be dereferenced.
    ASSERT_TRUE (ok.has_value());
    EXPECT_EQ (ok->getParentDirectory(), user);
}

TEST (PresetNames, ImportTakesTheFirstFreeNameAndRetiresNoFileOverAnother)
{
    const PrivateTemporaryFolder folder ("import-root");
    const auto root = folder.getFile();
    const auto user = root.getChildFile ("User");
    user.createDirectory();
    const auto chosen = root.getChildFile ("Bright.orv");
    chosen.replaceWithText ("{}");

    // Each pass writes a file at the target it was given, which takes that name, so the next call
    // has to move on to the next number.
    for (const auto* expected : { "Bright.orv", "Bright-1.orv", "Bright-2.orv" })
    {
        const auto target = PresetFileNames::importTarget (user, chosen);
        EXPECT_EQ (target.getFileName(), expected);
        target.replaceWithText ("{}");
    }

    // A ".halv" namesake moves to "Unused Presets", never over an older one there.
    const auto saved = user.getChildFile ("Bright.orv");
    // The contents tell the two namesakes apart: afterwards "old" must still be under the plain
    // name and "new" under the one ending in "-1".
    user.getChildFile ("Bright.halv").replaceWithText ("new");
    root.getChildFile ("Unused Presets").createDirectory();
    root.getChildFile ("Unused Presets/Bright.halv").replaceWithText ("old");
    EXPECT_TRUE (PresetFileNames::retireLegacySibling (saved, root));
    EXPECT_EQ (root.getChildFile ("Unused Presets/Bright.halv").loadFileAsString(), "old");
    EXPECT_EQ (root.getChildFile ("Unused Presets/Bright-1.halv").loadFileAsString(), "new");
    EXPECT_FALSE (user.getChildFile ("Bright.halv").exists());
}

TEST (ScaledPreviewFit, SkipsTheLayoutWhenTheScaleIsZeroOrUnknown)
{
    // The arguments are content size, area size and the area's offset. Empty content has no scale,
    // and an area of width 0 would give scale 0; both yield no result instead of a division by
    // zero or an unusable transform.
    EXPECT_FALSE (ScaledPreview::fit (0, 0, 100, 100, 0, 0).has_value());
    EXPECT_FALSE (ScaledPreview::fit (1000, 750, 0, 100, 0, 0).has_value());
    // The smaller ratio wins: 500 / 1000 = 0.5 against 500 / 500 = 1. The content is then 250
    // high, is centred in 500 and moved by the offset: 125 + 16 = 141.
    const auto f = ScaledPreview::fit (1000, 500, 500, 500, 32, 16);
    ASSERT_TRUE (f.has_value());
    EXPECT_FLOAT_EQ (f->scale, 0.5f);
    EXPECT_FLOAT_EQ (f->y, (500.0f - 250.0f) * 0.5f + 16.0f);
}

TEST (TagSummary, TheLastFittingCandidateWinsAndTheTooltipHoldsAll)
{
    // Measures one unit per character in place of a font, so the widths passed below are character
    // counts and do not depend on installed fonts.
    const auto byLength = [] (const juce::String& s) { return s.length(); };
    const juce::StringArray tags { "aa", "bb", "cc" };
    EXPECT_EQ (PresetBrowserText::summariseTags (tags, 100, byLength).shown, "aa, bb, cc");
    // "aa + 2 more" (11) fits 13, and so does the later, shorter "aa, bb, cc" (10).
    EXPECT_EQ (PresetBrowserText::summariseTags (tags, 13, byLength).shown, "aa, bb, cc");
    // Here the full list is 14 characters long and misses the limit of 13, so the shortened form
    // with 11 stays the last one that fits.
    EXPECT_EQ (PresetBrowserText::summariseTags ({ "aa", "bb", "cccccc" }, 13, byLength).shown, "aa + 2 more");
    const auto none = PresetBrowserText::summariseTags (tags, 1, byLength);
    EXPECT_EQ (none.shown, "");
    EXPECT_EQ (none.tooltip, "aa, bb, cc");
}

namespace
{
// Counts calls and ignores which bar sent them, so use one listener for each bar under test.
struct CountingListener : PresetSearchBar::Listener
{
    void banksButtonClicked (PresetSearchBar*) override { ++banks; }
    void searchTextChanged (PresetSearchBar*) override { ++searches; }
    void filtersButtonClicked (PresetSearchBar*) override { ++filters; }
    void clearFiltersClicked (PresetSearchBar*) override { ++clears; }
    int banks = 0, searches = 0, filters = 0, clears = 0;
};
} // namespace

TEST (PresetSearchBar, ReportsOnePhrase250MillisecondsAfterTheLastKeystroke)
{
    // Time moves only through advance(), so the delay is tested to the millisecond without real
    // waiting.
    ManualClock clock;
    PresetSearchBar bar (nullptr, clock);
    CountingListener listener;
    bar.addListener (&listener);

    for (const auto* text : { "b", "br", "bri" })
    {
        // Passing false keeps the editor from sending its own change message; the direct call
        // below is then the one notification for each keystroke.
        bar.searchField.setText (text, false);
        bar.textEditorTextChanged (bar.searchField);
        clock.advance (100);
    }
    // The keystrokes fall at 0, 100 and 200 ms and the clock now stands at 300. Each one restarts
    // the delay, so the report is due at 200 + 250 = 450: still silent at 449, sent at 450.
    EXPECT_EQ (listener.searches, 0);
    clock.advance (149);
    EXPECT_EQ (listener.searches, 0);
    clock.advance (1);
    EXPECT_EQ (listener.searches, 1);
    clock.advance (1000);
    // The delay fires once and does not repeat while no key is pressed.
    EXPECT_EQ (listener.searches, 1);
}

TEST (PresetSearchBar, DestroyedWithinTheDelayReportsNothing)
{
    ManualClock clock;
    // Declared outside the block so that it outlives the bar and could still count a late report.
    CountingListener listener;
    {
        PresetSearchBar bar (nullptr, clock);
        bar.addListener (&listener);
        bar.textEditorTextChanged (bar.searchField);
    }
    // Runs past the 250 ms delay that was pending when the bar was destroyed; a callback left
    // behind would fire here.
    clock.advance (500);
    EXPECT_EQ (listener.searches, 0);
}

TEST (PresetSearchBar, ChipsShowTheFirstTenCharactersOrTheTagCount)
{
    ManualClock clock;
    PresetSearchBar bar (nullptr, clock);
    bar.bankName = "Factory Presets";
    bar.tags = { "warm", "wide" };
    bar.author = "Ann";
    // The fields above are plain data; the chips are brought into line with them by this call.
    bar.updateFilters();
    ASSERT_NE (bar.bankChip, nullptr);
    EXPECT_EQ (bar.bankChip->label.getText(), "Factory Pr");
    // The bank has a chip of its own outside this list. Both tags share one chip that shows their
    // number, and the author follows it.
    ASSERT_EQ (bar.filterChips.size(), 2);
    EXPECT_EQ (bar.filterChips[0]->label.getText(), "2");
    EXPECT_EQ (bar.filterChips[1]->label.getText(), "Ann");

    bar.banksShown = true;
    bar.updateOpacity();
    // With the banks shown, the filter chips and the search field fade while the bank chip stays
    // opaque. JUCE stores alpha in 8 bits, so 0.5 does not read back exactly and needs the
    // tolerance.
    EXPECT_NEAR (bar.filterChips[0]->getAlpha(), 0.5f, 0.01f);
    EXPECT_NEAR (bar.bankChip->getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (bar.searchField.getAlpha(), 0.5f, 0.01f);
}

TEST (PresetNames, AnAddressWithoutHostShowsAsEmpty)
{
    EXPECT_EQ (PresetBrowserText::authorAddressText (juce::URL()), "");
    // A bare scheme is not an empty string, yet it names no host, so it is shown as empty as well.
    EXPECT_EQ (PresetBrowserText::authorAddressText (juce::URL ("http://")), "");
    EXPECT_EQ (PresetBrowserText::authorAddressText (juce::URL ("https://example.org/me")), "https://example.org/me");
}
