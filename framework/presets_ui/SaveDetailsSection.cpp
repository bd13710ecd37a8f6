/*
 * Keeps the save form's chips, entry rows and fields in step with plain members that hold the
 * choices. Clicks and typing arrive in the listener callbacks, which edit the category, the
 * selected tags or the user's own lists, report through changed and rebuild the affected bag. A
 * rebuild also lays the form out again, because the height of a bag moves everything below it.
 * Each bag shares its place with an entry row, and a flag decides which of the two is visible.
 */
#include "SaveDetailsSection.h"
#include "PresetBrowserText.h"
#include "PresetIcons.h"

#include <gui/LabelTextWidth.h>
#include <gui/WidgetDrawing.h>

namespace
{
void addChip (TagBag& bag, const juce::String& text, bool selected, bool own)
{
    TagBag::Tag tag;
    tag.text = text;
    tag.flags = TagBag::Tag::enabled | (selected ? TagBag::Tag::selected : 0) | (own ? TagBag::Tag::removable : 0);
    tag.sortKey = 0;
    bag.addTag (tag, false);
}

// Walks backwards so that a removal does not shift entries still to be visited: "bass" against {
// Bass, Lead, BASS } removes index 2, then 0, and leaves Lead.
void removeIgnoringCase (juce::StringArray& list, const juce::String& text)
{
    for (int i = list.size(); --i >= 0;)
        if (list[i].equalsIgnoreCase (text))
            list.remove (i);
}
} // namespace

SaveDetailsSection::SaveDetailsSection (OrvaneParameterFloat* scale)
    : uiScale (scale), categoryIcon (PresetIcons::makeCategoryIcon(), 2, scale), categoryTitle ("CATEGORY", "CATEGORY", scale),
      categoryBag (scale, true), categoryEntry (scale), categoryAdd ("ADD", scale), categoryCancel ("CANCEL", scale),
      authorIcon (PresetIcons::makeAuthorIcon(), 2, scale), authorTitle ("AUTHOR", "AUTHOR", scale), authorField (scale),
      addressField (scale), tagsIcon (PresetIcons::makeTagIcon(), 2, scale), tagsTitle ("TAGS", "TAGS", scale),
      clearTags ("CLEAR TAGS", scale), tagBag (scale, true), tagEntry (scale), tagAdd ("ADD", scale), tagCancel ("CANCEL", scale),
      descriptionTitle ("DESCRIPTION", "DESCRIPTION", scale), descriptionField (scale)
{
    addAndMakeVisible (viewport);
    // false leaves ownership of content with this class, where it is a plain member that the
    // viewport must not delete.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (4);

    for (auto* title : { &categoryTitle, &authorTitle, &tagsTitle, &descriptionTitle })
        title->setJustificationType (juce::Justification::centred);
    for (auto* field : { &authorField, &addressField })
    {
        field->setJustification (juce::Justification::centred);
        field->setIndents (0, 0);
    }
    juce::Component* visible[] = {
        &categoryIcon, &categoryTitle, &categoryBag, &authorIcon, &authorTitle,      &authorField,
        &addressField, &tagsIcon,      &tagsTitle,   &tagBag,     &descriptionTitle, &descriptionField
    };
    for (auto* c : visible)
        content.addAndMakeVisible (c);
    // Added without being shown: the entry rows appear through the entry mode methods, and CLEAR
    // TAGS once a tag is selected.
    juce::Component* hidden[] = { &categoryEntry, &categoryAdd, &categoryCancel, &clearTags, &tagEntry, &tagAdd, &tagCancel };
    for (auto* c : hidden)
        content.addChildComponent (c);

    categoryBag.addListener (this);
    tagBag.addListener (this);
    for (auto* field : { &categoryEntry, &authorField, &addressField, &tagEntry, &descriptionField })
        field->addListener (this);
    for (auto* button : { &categoryAdd, &categoryCancel, &clearTags, &tagAdd, &tagCancel })
        button->addListener (this);
}

void SaveDetailsSection::changed (bool needsSaveCheck)
{
    // Calling an empty std::function throws, so an owner that sets no callback is skipped here.
    if (onChanged)
        onChanged (needsSaveCheck);
}

// Offered categories come first, then the user's own, which alone carry the removable flag. The
// chip that matches category, ignoring case, is drawn as selected.
void SaveDetailsSection::rebuildCategoryChips()
{
    categoryBag.clearTags();
    for (const auto& choice : categoryChoices)
    {
        addChip (categoryBag, choice.name, choice.name.equalsIgnoreCase (category), false);
        // An own name that is now among the choices is dropped before the second loop, so own
        // "Bass" beside the choice "bass" gives one chip, without a remove cross.
        removeIgnoringCase (ownCategories, choice.name);
    }
    for (const auto& own : ownCategories)
        addChip (categoryBag, own, own.equalsIgnoreCase (category), true);
    resized();
}

void SaveDetailsSection::rebuildTagChips()
{
    tagBag.clearTags();
    for (const auto& choice : tagChoices)
    {
        addChip (tagBag, choice.name, selectedTags.contains (choice.name, true), false);
        removeIgnoringCase (ownTags, choice.name);
    }
    for (const auto& own : ownTags)
        addChip (tagBag, own, selectedTags.contains (own, true), true);
    resized();
}

// Makes the typed name the category and returns from the entry row to the chips. The own list is
// checked ignoring case but category is compared exactly, so a new spelling of a known name adds
// no second entry yet still counts as a change. A name already among the choices is added here and
// taken out again by the rebuild.
void SaveDetailsSection::addOwnCategory (const juce::String& text)
{
    const auto c = PresetBrowserText::capitaliseWords (text);
    if (! ownCategories.contains (c, true))
        ownCategories.add (c);
    if (category != c)
    {
        category = c;
        changed (true);
    }
    addingCategory = false;
    updateCategoryEntryMode();
    rebuildCategoryChips();
}

// Typing a tag that already exists simply selects it: the own list and the selection both refuse
// duplicates ignoring case, and the rebuild drops an own tag that is also a choice. Unlike a
// category, the new tag joins the earlier selection instead of replacing it.
void SaveDetailsSection::addOwnTag (const juce::String& text)
{
    const auto c = PresetBrowserText::capitaliseWords (text);
    if (! ownTags.contains (c, true))
        ownTags.add (c);
    if (! selectedTags.contains (c, true))
        selectedTags.add (c);
    changed (false);
    rebuildTagChips();
    addingTag = false;
    updateTagEntryMode();
    clearTags.setVisible (! selectedTags.isEmpty());
}

void SaveDetailsSection::updateCategoryEntryMode()
{
    categoryBag.setVisible (! addingCategory);
    for (auto* c : std::initializer_list<juce::Component*> { &categoryEntry, &categoryAdd, &categoryCancel })
        c->setVisible (addingCategory);
    // The callers clear the entry with notifications off, so textEditorTextChanged does not run
    // and the button state has to be worked out here.
    categoryAdd.setEnabled (! categoryEntry.isEmpty());
}

void SaveDetailsSection::updateTagEntryMode()
{
    tagBag.setVisible (! addingTag);
    for (auto* c : std::initializer_list<juce::Component*> { &tagEntry, &tagAdd, &tagCancel })
        c->setVisible (addingTag);
    tagAdd.setEnabled (! tagEntry.isEmpty());
}

// A category click picks exactly one and never deselects: clicking the current one reports
// nothing, but the chips are still redrawn from category. A tag click toggles that tag.
void SaveDetailsSection::tagClicked (TagBag* bag, const juce::String& text)
{
    if (bag == &categoryBag)
    {
        if (category != text)
        {
            category = text;
            changed (true);
        }
        rebuildCategoryChips();
        return;
    }
    if (selectedTags.contains (text, true))
        removeIgnoringCase (selectedTags, text);
    else
        selectedTags.add (text);
    changed (false);
    rebuildTagChips();
    clearTags.setVisible (! selectedTags.isEmpty());
}

void SaveDetailsSection::tagRemoveClicked (TagBag* bag, const juce::String& text)
{
    if (bag == &categoryBag)
    {
        removeIgnoringCase (ownCategories, text);
        // Only the loss of the chosen category is reported; removing another own category leaves
        // the form's values as they were.
        if (category.equalsIgnoreCase (text) && category.isNotEmpty())
        {
            category = {};
            changed (true);
        }
        rebuildCategoryChips();
        return;
    }
    removeIgnoringCase (ownTags, text);
    removeIgnoringCase (selectedTags, text);
    rebuildTagChips();
    changed (false);
    clearTags.setVisible (! selectedTags.isEmpty());
}

void SaveDetailsSection::addTagClicked (TagBag* bag)
{
    const bool isCategory = bag == &categoryBag;
    auto& entry = isCategory ? categoryEntry : tagEntry;
    auto& adding = isCategory ? addingCategory : addingTag;
    entry.setText ({}, false);
    adding = ! adding;
    isCategory ? updateCategoryEntryMode() : updateTagEntryMode();
    // The focus comes last because a component can take it only while showing, and the entry has
    // just been made visible above.
    if (adding)
        entry.grabKeyboardFocus();
}

// Text in an entry row is not part of the form until it is added, so it only switches its ADD
// button; the author, address and description fields count at once.
void SaveDetailsSection::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &categoryEntry)
        categoryAdd.setEnabled (! categoryEntry.isEmpty());
    else if (&editor == &tagEntry)
        tagAdd.setEnabled (! tagEntry.isEmpty());
    else
        changed (false);
}

void SaveDetailsSection::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // An empty entry adds nothing, as the disabled ADD button shows.
    if (&editor == &categoryEntry && ! categoryEntry.getText().trim().isEmpty())
        addOwnCategory (categoryEntry.getText());
    else if (&editor == &tagEntry && ! tagEntry.getText().trim().isEmpty())
        addOwnTag (tagEntry.getText());
}

// Drops the typed text and brings the chips back. No form value changes, so nothing is reported or
// rebuilt.
void SaveDetailsSection::leaveEntry (bool isCategory)
{
    (isCategory ? categoryEntry : tagEntry).setText ({}, false);
    (isCategory ? addingCategory : addingTag) = false;
    isCategory ? updateCategoryEntryMode() : updateTagEntryMode();
}

void SaveDetailsSection::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &categoryEntry || &editor == &tagEntry)
        leaveEntry (&editor == &categoryEntry);
}

void SaveDetailsSection::buttonClicked (juce::Button* button)
{
    if (button == &categoryAdd)
        addOwnCategory (categoryEntry.getText());
    else if (button == &categoryCancel)
        leaveEntry (true);
    else if (button == &tagAdd)
        addOwnTag (tagEntry.getText());
    else if (button == &tagCancel)
        leaveEntry (false);
    else if (button == &clearTags)
    {
        // Only the selection goes; the user's own tags keep their chips, now unselected.
        selectedTags.clear();
        changed (false);
        rebuildTagChips();
    }
}

void SaveDetailsSection::lookAndFeelChanged()
{
    // The text editor stores the hint's colour with its text, so both hints are set again whenever
    // the look changes.
    const auto hint = findColour (0x20000005).withAlpha ((juce::uint8) 0x66);
    authorField.setTextToShowWhenEmpty ("name", hint);
    addressField.setTextToShowWhenEmpty ("website", hint);
}

void SaveDetailsSection::resized()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto px = [s] (float k) { return (int) (k * s); };
    const int cw = std::max (0, getWidth() - 2 * px (10)), ch = std::max (0, getHeight() - 2 * px (16));
    viewport.setBounds (px (10), px (16), cw, ch);

    // The title spans the full width with centred text, and the icon goes 8 units left of the text
    // itself. With cw 480 and text 80 wide, the text starts at 200 and the icon covers 172 to 192.
    const auto placeTitle = [&] (OrvaneLabel& title, juce::Component& icon, int y) {
        title.setBounds (0, y, cw, px (20));
        const int t = getLabelTextWidth (title);
        icon.setBounds ((cw - t) / 2 - (px (8) + px (20)), y, px (20), px (20));
    };
    // Room for both buttons is taken off on either side, which keeps the entry centred. At scale 1
    // and cw 480 it is 248 wide from 116 to 364; ADD covers 372 to 412 and CANCEL 420 to 480, just
    // reaching the edge.
    const int ew = std::min (cw - 2 * (px (60) + px (40) + 2 * px (8)), px (300));
    const auto placeEntry = [&] (juce::Component& entry, juce::Component& add, juce::Component& cancel, int y) {
        entry.setBounds ((int) ((float) cw / 2.0f - (float) ew / 2.0f), y, std::max (0, ew), px (28));
        const int cy = y + px (28) / 2;
        add.setBounds (entry.getRight() + px (8), cy - px (20) / 2, px (40), px (20));
        cancel.setBounds (add.getRight() + px (8), cy - px (20) / 2, px (60), px (20));
    };
    // Wrapping depends on the width, so the bag first gets its width and a provisional height, is
    // laid out, and then takes the height of its content. The returned height places what follows.
    const auto placeBag = [&] (TagBag& bag, int x, int width, int y) {
        bag.setBounds (x, 0, width, ch);
        bag.layoutWrapped();
        const int b = bag.getContent().getHeight();
        bag.setBounds (x, y, width, b);
        return b;
    };

    placeTitle (categoryTitle, categoryIcon, 0);
    const int y1 = px (16) + px (20);
    placeEntry (categoryEntry, categoryAdd, categoryCancel, y1);
    const int b1 = placeBag (categoryBag, 0, cw, y1);
    // The hidden bag's height still counts while the entry row is shown, so the sections below do
    // not jump. With a bag 60 high at scale 1, y1 is 36 and y2 is 128.
    const int y2 = y1 + b1 + px (32);
    placeTitle (authorTitle, authorIcon, y2);
    const int fw = std::min (cw, px (300));
    authorField.setBounds ((cw - fw) / 2, y2 + px (20) + px (16), fw, px (28));
    addressField.setBounds ((cw - fw) / 2, authorField.getBottom() + px (16), fw, px (28));
    const int y5 = addressField.getBottom() + px (32);
    placeTitle (tagsTitle, tagsIcon, y5);
    // Normally the button ends 8 units before the right edge: cw 480 gives 382 to 472. When less
    // than its width is left it overhangs equally on both sides: cw 58 gives -20 to 70, centred on
    // 0 to 50.
    const int a = cw - std::min (px (8), cw), bw = std::min (a, px (90));
    clearTags.setBounds (a - bw + (bw - px (90)) / 2, y5, px (90), px (20));
    const int y6 = y5 + px (16) + px (20);
    placeEntry (tagEntry, tagAdd, tagCancel, y6);
    const int b2 = placeBag (tagBag, 6, cw < 13 ? 0 : cw - 12, y6);
    const int y7 = y6 + b2 + px (32);
    descriptionTitle.setBounds (0, y7, cw, px (20));
    const int y8 = y7 + px (16) + px (20);
    // The description fills the rest of the viewport but keeps at least 80 units, beyond which the
    // form scrolls. With y8 at 520, a height of 700 gives it 180; a height of 560 gives 80 and a
    // content 600 high.
    descriptionField.setBounds (6, y8, std::max (0, cw - 12), std::max (ch - y8, px (80)));
    content.setSize (cw, descriptionField.getBottom());
}
