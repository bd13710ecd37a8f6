#include "DatasetWizardFixture.h"

#include <algorithm>

using namespace rytest;

/** The preset page over the dataset builder of a server whose host offers 500 presets. */
struct DatasetContentPageTest : DatasetWizardFixture
{
    static constexpr int count = 500;
    std::unique_ptr<ry::DatasetContentPage> page;

    int presetCount() const override { return count; }

    void SetUp() override
    {
        DatasetWizardFixture::SetUp();
        if (IsSkipped())
            return;

        showWindow();
        onMessageThread ([&] {
            page = std::make_unique<ry::DatasetContentPage> (model());
            page->setBounds (0, 0, 480, 600);
            page->sendLookAndFeelChange();
        });
    }

    void TearDown() override
    {
        onMessageThread ([&] { page.reset(); });
        DatasetWizardFixture::TearDown();
    }

    ry::DatasetContentModel& model() { return *builder().contentModel; }

    ry::PresetComponent& row (int i) { return page->showRow (i); }
    void clickRow (int i, juce::ModifierKeys modifiers = {}) { click (row (i), { 100, 10 }, modifiers); }

    /** The x of the right edge of header column `column`. */
    int edgeOf (int column)
    {
        const auto widths = page->header.getColumnWidths();
        int x = ry::TableColumnLayout::selectorColumnWidth;
        for (int i = 0; i <= column; ++i)
            x += widths[(size_t) i];
        return x;
    }

    void clickTitle (int column) { click (page->header, { edgeOf (column) - 12, 10 }); }

    juce::StringArray shown (juce::String ry::Preset::*field)
    {
        juce::StringArray texts;
        for (auto& p : model().presets)
            texts.add ((*p).*field);
        return texts;
    }
};

TEST_F (DatasetContentPageTest, FiveHundredPresetsFromTheHostAreSelectedByClickShiftClickCommandClickAndSelectAll)
{
    onMessageThread ([&] {
        ASSERT_EQ (model().presets.size(), (size_t) count);
        // Only the rows in view are components.
        EXPECT_LE (page->presetComponents.size(), (size_t) (page->viewport.getHeight() / 22 + 2));
        EXPECT_EQ (page->titleLabel.getText(), "[1/4]: Select presets (500 selected)");
        EXPECT_EQ (page->header.selectorButton.getState(), 1);
        EXPECT_EQ (page->listContent.getHeight(), 22 * (count - 1) + 20);
        EXPECT_EQ (row (1).getY(), 22);
        EXPECT_EQ (row (0).getWidth(), page->viewport.getWidth() - 12);

        // The select-all mark: from all to none, then all again.
        click (page->header.selectorButton, { 9, 10 });
        EXPECT_EQ (model().numSelected, 0);
        EXPECT_EQ (page->header.selectorButton.getState(), 0);
        EXPECT_FALSE (page->nextButton.isEnabled());
        EXPECT_EQ (page->titleLabel.getText(), "[1/4]: Select presets (0 selected)");

        // A plain click toggles one row; its mark and text colour follow at once.
        clickRow (3);
        EXPECT_TRUE (row (3).getPreset().selected);
        EXPECT_EQ (row (3).selectorButton.getState(), 1);
        EXPECT_EQ (row (3).nameLabel.findColour (juce::Label::textColourId),
                   page->getLookAndFeel().findColour (ry::BaseLookAndFeel::presetSelectedTextColourId));
        EXPECT_EQ (page->header.selectorButton.getState(), 2);

        // Shift selects from the anchor (row 3) to the clicked row, both included.
        clickRow (12, juce::ModifierKeys::shiftModifier);
        EXPECT_EQ (model().numSelected, 10);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ (row (i).getPreset().selected, i >= 3 && i <= 12) << i;
        EXPECT_TRUE (page->nextButton.isEnabled());

        // Command leaves only the clicked row selected.
        clickRow (40, juce::ModifierKeys::commandModifier);
        EXPECT_EQ (model().numSelected, 1);
        EXPECT_TRUE (row (40).getPreset().selected);
        EXPECT_FALSE (page->nextButton.isEnabled());

        // NEXT does nothing while fewer than the needed presets are chosen.
        page->nextButton.triggerClick();
    });
    // The click is a message posted before the check's: it has been handled by then.
    onMessageThread ([&] { EXPECT_EQ (engine().getDatasetBuilder().currentStep, 0); });
}

TEST_F (DatasetContentPageTest, EachColumnTitleSortsUpThenDownWithItsArrow)
{
    onMessageThread ([&] {
        struct Case
        {
            int column;
            juce::String ry::Preset::*field;
            bool descending;
        };
        const Case cases[] = {
            { 1, &ry::Preset::name, false },  { 1, &ry::Preset::name, true }, { 2, &ry::Preset::author, false },
            { 2, &ry::Preset::author, true }, { 0, &ry::Preset::id, false },  { 0, &ry::Preset::id, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.column) + (c.descending ? " down" : " up"));
            clickTitle (c.column);

            ASSERT_EQ (model().presets.size(), (size_t) count);
            EXPECT_EQ (&row (0).getPreset(), model().presets.front().get());
            const auto texts = shown (c.field);
            for (int i = 1; i < texts.size(); ++i)
            {
                // Empty texts (half the authors) go last going up, first going down.
                const auto& a = texts[i - 1];
                const auto& b = texts[i];
                if (a.isEmpty() || b.isEmpty())
                    EXPECT_TRUE (c.descending ? ! b.isEmpty() || a.isEmpty() : ! a.isEmpty() || b.isEmpty()) << i;
                else
                    EXPECT_LE (c.descending ? b.compareNatural (a) : a.compareNatural (b), 0) << i;
            }

            for (int f = 0; f < 3; ++f)
                EXPECT_EQ (page->header.sortFields[(size_t) f]->getSortOrder(), f == c.column ? (c.descending ? 2 : 1) : 0);
            EXPECT_EQ (page->viewport.getViewPositionY(), 0);
        }

        // Natural order: "Preset 9" before "Preset 10".
        clickTitle (1);
        EXPECT_EQ (shown (&ry::Preset::name)[9], "Preset 9");
        EXPECT_EQ (shown (&ry::Preset::name)[10], "Preset 10");
    });
}

TEST_F (DatasetContentPageTest, DraggingAColumnEdgeResizesTheRowsAndNoColumnGoesBelowItsMinimum)
{
    onMessageThread ([&] {
        const auto before = page->header.getColumnWidths();
        const auto minimums = page->header.getMinimumWidths();
        const int nameX = row (0).nameLabel.getX();

        // The columns fill the header beside its selector column.
        EXPECT_EQ (before[0] + before[1] + before[2], 480 - 20);

        // The author column gains 20 px from the name; the rows follow at once.
        drag (page->header, { edgeOf (1) - 3, 10 }, { edgeOf (1) - 23, 10 });
        auto after = page->header.getColumnWidths();
        EXPECT_EQ (after[1], before[1] - 20);
        EXPECT_EQ (after[2], before[2] + 20);
        EXPECT_EQ (row (0).nameLabel.getWidth(), after[1] - 2);
        EXPECT_EQ (row (0).authorLabel.getX(), nameX + after[1]);
        EXPECT_EQ (model().sortOrder, 0); // a drag is not a sort click

        // Far to the right: the author stops at its minimum.
        drag (page->header, { edgeOf (1), 10 }, { edgeOf (1) + 1000, 10 });
        after = page->header.getColumnWidths();
        EXPECT_EQ (after[2], minimums[2]);
        EXPECT_EQ (row (0).nameLabel.getWidth(), after[1] - 2);

        // The last column's edge resizes nothing.
        const auto beforeLast = page->header.getColumnWidths();
        drag (page->header, { edgeOf (2) - 1, 10 }, { edgeOf (2) - 80, 10 });
        EXPECT_EQ (page->header.getColumnWidths(), beforeLast);

        // A page narrower than its columns clamps each one to its minimum width rather
        // than giving the last one a negative width; the rows get the same widths.
        page->setSize (120, 600);
        after = page->header.getColumnWidths();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_GE (after[i], minimums[i]) << i;
        EXPECT_EQ (row (0).nameLabel.getWidth(), after[1] - 2);
        EXPECT_GE (row (0).authorLabel.getWidth(), 0);

        // Resizing the page brings the automatic widths back.
        page->setSize (480, 600);
        EXPECT_EQ (page->header.getColumnWidths(), before);
    });
}
