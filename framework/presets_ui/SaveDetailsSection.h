/*
 * Declares a form whose state sits in public members without setters, so code that writes the
 * choices, the category or the tag lists must call the matching rebuild method before the chips
 * show it. The entry flags work the same way with the two entry mode methods.
 */
#pragma once

#include <gui/FilledButton.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvanePathButton.h>
#include <gui/OrvaneTextEditor.h>
#include <gui/TagBag.h>
#include <presets/OrvanePresetManager.h>

#include <functional>

/** The save page's form: category and tags as chips (the manager's facets plus the
    user's own additions), author, author address and description. Every change is
    passed on through onChanged (save buttons and preview). Message thread. */
class SaveDetailsSection : public juce::Component,
                           public TagBag::Listener,
                           public juce::TextEditor::Listener,
                           public juce::Button::Listener
{
public:
    explicit SaveDetailsSection (OrvaneParameterFloat* uiScale);

    /* Also prunes ownCategories against categoryChoices and ends with a full layout, so call it
       after both lists are set. */
    void rebuildCategoryChips();
    void rebuildTagChips();
    void addOwnCategory (const juce::String& text);
    void addOwnTag (const juce::String& text);
    void updateCategoryEntryMode();
    void updateTagEntryMode();

    void tagClicked (TagBag*, const juce::String& text) override;
    void tagRemoveClicked (TagBag*, const juce::String& text) override;
    void addTagClicked (TagBag*) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void lookAndFeelChanged() override;
    void resized() override;

    /** needsSaveCheck: the category changed, so the save buttons are checked again. */
    std::function<void (bool needsSaveCheck)> onChanged;

    OrvaneParameterFloat* uiScale;
    juce::Viewport viewport;
    juce::Component content;
    OrvaneOpenPathButton categoryIcon;
    OrvaneLabel categoryTitle;
    TagBag categoryBag;
    OrvaneTextEditor categoryEntry;
    FilledButton categoryAdd, categoryCancel;
    /* Read at each rebuild and never filled by this class. */
    std::vector<OrvanePresetManager::FacetEntry> categoryChoices;
    /* At most one category is chosen; empty means none. */
    juce::String category;
    /* True while the entry row stands in for the chips. */
    bool addingCategory = false;
    juce::StringArray ownCategories;
    OrvaneOpenPathButton authorIcon;
    OrvaneLabel authorTitle;
    OrvaneTextEditor authorField, addressField;
    OrvaneOpenPathButton tagsIcon;
    OrvaneLabel tagsTitle;
    FilledButton clearTags;
    TagBag tagBag;
    OrvaneTextEditor tagEntry;
    FilledButton tagAdd, tagCancel;
    std::vector<OrvanePresetManager::FacetEntry> tagChoices;
    /* selectedTags holds offered and own tags alike, and is matched ignoring case. Removing an own
       tag takes it out of both lists; deselecting it leaves it in ownTags. */
    juce::StringArray ownTags, selectedTags;
    bool addingTag = false;
    OrvaneLabel descriptionTitle;
    OrvaneTextEditor descriptionField;

private:
    void changed (bool needsSaveCheck);
    void leaveEntry (bool isCategory);
};
