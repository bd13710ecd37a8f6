#pragma once

#include "PresetBrowserModel.h"

#include <gui/OrvanePathButton.h>
#include <presets/MenuListRef.h>
#include <presets/OrvanePresetManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

class OrvaneParameterFloat;

/** The field in the middle of the preset bar: the current preset's name (italic
    while modified), a heart that shows and toggles the favourite, an asterisk in its
    place while modified, and, on a press, the menu of every preset: All, Favorite,
    Filtered, User, then by category, bank and author. A preset picked from the menu
    is loaded and its list becomes the list previous/next walk.

    Message thread. The manager's lists are read through the preset model, under the
    processor's state lock, which is released before the menu opens; the menu is
    asynchronous. */
class OrvanePresetList : public juce::Label, public OrvanePresetManager::Listener
{
public:
    /** model outlives the list. */
    OrvanePresetList (PresetBrowserModel& model, OrvaneParameterFloat* uiScale);
    ~OrvanePresetList() override;

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;

    void presetsChanged (OrvanePresetManager&) override;
    void currentPresetChanged (OrvanePresetManager&) override;
    void presetModifiedChanged (OrvanePresetManager&) override;

    /** Builds the menu from the manager's lists and remembers what each result loads. */
    juce::PopupMenu buildPresetMenu();
    /** How the menu and its submenus open: attached to the field, in one column.
        A list of thousands of presets then scrolls within the display (its rows
        by the wheel or the arrows at its ends) instead of spreading over the
        screen in columns. */
    juce::PopupMenu::Options getMenuOptions();
    /** Opens the menu attached to the field; the choice arrives asynchronously. */
    void showPresetMenu();
    /** Loads what the menu's result remembers (0: nothing) and walks its list next. */
    void menuItemChosen (int result);

    void updateText();
    void updateButtons();

    OrvaneClosedPathButton heart, asterisk;

    /** One row of the menu: a preset, with a heart when it is a favourite. */
    class Item : public juce::PopupMenu::CustomComponent
    {
    public:
        Item (const juce::String& name, bool isCurrent, bool isFavorite, OrvaneParameterFloat* uiScale);
        void paint (juce::Graphics&) override;
        void resized() override;
        void getIdealSize (int& width, int& height) override;

        const juce::String name;
        const bool current, favorite;

    private:
        OrvaneParameterFloat* uiScale;
        // Built for favourites only: a menu of every preset holds thousands of rows.
        std::unique_ptr<OrvaneClosedPathButton> heartIcon;
    };

    /** A row that opens a submenu: icon, title, count and an arrow. */
    class SubmenuItem : public juce::PopupMenu::CustomComponent
    {
    public:
        SubmenuItem (const juce::String& name, int count, bool isCurrentList, bool isPlaceholder, const juce::Path& iconPath,
                     OrvaneParameterFloat* uiScale);
        void paint (juce::Graphics&) override;
        void resized() override;
        void getIdealSize (int& width, int& height) override;

        const juce::String name;
        const int count;
        const bool currentList, placeholder;

    private:
        OrvaneParameterFloat* uiScale;
        OrvaneOpenPathButton icon;
    };

    class SeparatorItem : public juce::PopupMenu::CustomComponent
    {
    public:
        explicit SeparatorItem (OrvaneParameterFloat* uiScale);
        void paint (juce::Graphics&) override;
        void getIdealSize (int& width, int& height) override;

    private:
        OrvaneParameterFloat* uiScale;
    };

private:
    /** Which of the manager's lists a menu entry came from, by name, so that a
        rebuild of the lists while the menu is open cannot leave it dangling. */
    using ListRef = PresetLibrary::MenuListRef;
    struct Entry
    {
        ListRef list;
        std::shared_ptr<Preset> preset;
    };

    /** Fills the menu; the caller holds the library lock (PresetBrowserModel::withLibraryLocked). */
    void fillPresetMenu (juce::PopupMenu& root);
    float getScale() const;

    PresetBrowserModel& model;
    OrvanePresetManager& manager;
    OrvaneParameterFloat* uiScale;
    std::vector<Entry> menuEntries;
};
