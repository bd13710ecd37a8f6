/*
 * Shows the current preset's name with a heart or an asterisk beside it, and opens the preset menu
 * on a press. Manager callbacks lead to updateText and updateButtons, which read the state afresh.
 * For the menu, buildPresetMenu fills the popup under the library lock and records one entry per
 * preset row in menuEntries; the popup returns an id asynchronously, and menuItemChosen uses it to
 * find the entry, load the preset and make its list the one previous/next steps through. Ids and
 * menuEntries must therefore come from the same build. The nested item classes draw the rows.
 */
#include "OrvanePresetList.h"
#include "PresetIcons.h"

#include <gui/WidgetDrawing.h>

namespace
{
constexpr int schemeBackground = 0x20000000, schemeText = 0x20000001, schemeAccent = 0x20000002, schemeForeground = 0x20000005,
              schemeHighlight = 0x20000016;

// Shared by painting and measuring, so the positions worked out from a name's width match the text
// as drawn.
juce::Font menuFont (juce::Component& c, float scale)
{
    return c.getLookAndFeel().getPopupMenuFont().withHeight (15.0f * scale);
}

void paintRowBackground (juce::Graphics& g, juce::Component& row, bool highlighted)
{
    g.fillAll (highlighted ? row.findColour (schemeHighlight).withAlpha ((juce::uint8) 0x1a) : row.findColour (schemeBackground));
}
} // namespace

OrvanePresetList::OrvanePresetList (PresetBrowserModel& presetModel, OrvaneParameterFloat* uiScaleParameter)
    : heart (PresetIcons::makeHeartPath(), 2, uiScaleParameter), asterisk (PresetIcons::makeAsteriskPath(), 6, uiScaleParameter),
      model (presetModel), manager (presetModel.getManager()), uiScale (uiScaleParameter)
{
    setJustificationType (juce::Justification::centred);
    setMinimumHorizontalScale (1.0f);
    heart.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    asterisk.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    manager.addListener (this);
    updateText();
    addAndMakeVisible (heart);
    addAndMakeVisible (asterisk);
    asterisk.setActive (true);
    updateButtons();

    // Looks up the current preset at click time. The heart is not switched here; updateButtons
    // sets it from the manager's favourites.
    heart.onClick = [this] {
        if (const auto current = model.currentPreset(); current != nullptr)
            manager.toggleFavorite (current->hash);
    };
    // JUCE calls this only on a change, so the first colours are set by hand.
    lookAndFeelChanged();
}

OrvanePresetList::~OrvanePresetList()
{
    manager.removeListener (this);
}

float OrvanePresetList::getScale() const
{
    return WidgetDrawing::scaleOf (uiScale);
}

// A press on the visible heart goes to that child and does not open the menu.
void OrvanePresetList::mouseDown (const juce::MouseEvent&)
{
    showPresetMenu();
}

void OrvanePresetList::lookAndFeelChanged()
{
    juce::Label::lookAndFeelChanged();
    // These are copies of the scheme's colours, so they must be renewed here. The asterisk gets
    // the foreground colour under the accent id, which overrides the accent for it alone.
    setColour (juce::Label::backgroundColourId, findColour (schemeBackground));
    setColour (juce::Label::outlineColourId, findColour (schemeAccent));
    asterisk.setColour (schemeAccent, findColour (schemeForeground));
}

void OrvanePresetList::resized()
{
    setFont (getFont().withHeight (15.0f * getScale()));
    const auto h = getHeight();
    // Heart and asterisk share one square at the left edge. This works because updateButtons shows
    // the heart only for an unmodified preset and the asterisk only for a modified one.
    heart.setBounds (4, 0, std::max (h, 0), h);
    asterisk.setBounds (4, 0, std::max (h, 0), h);
    juce::Label::resized();
}

void OrvanePresetList::presetsChanged (OrvanePresetManager&)
{
    updateButtons();
}

void OrvanePresetList::currentPresetChanged (OrvanePresetManager&)
{
    updateText();
    updateButtons();
}

void OrvanePresetList::presetModifiedChanged (OrvanePresetManager&)
{
    // The text is refreshed too, because a modified preset's name is set in italics, which also
    // changes its measured width.
    updateText();
    updateButtons();
}

void OrvanePresetList::updateText()
{
    const auto current = model.currentPreset();
    const bool modified = manager.getNavigator().isPresetModified();
    auto labelFont = getFont();
    labelFont.setItalic (modified);
    setFont (labelFont);

    if (current != nullptr)
    {
        const auto text = current->getName();
        const int tw = (int) std::ceil (labelFont.getStringWidthFloat (text));
        const int w = getWidth(), h = getHeight();
        // The left border grows only as far as a long name needs to clear the icon, so short names
        // stay centred. With w = 200 and h = 24, a name 100 wide gets 0, one 180 wide gets 12, and
        // one 300 wide stops at the cap of 32, just past the icon's right edge at 28.
        setBorderSize ({ 1, std::min (std::max (0, tw - w + h + 8), h + 8), 1, 5 });
        setText (text, juce::dontSendNotification);
    }
    else
    {
        setBorderSize ({ 1, 5, 1, 5 });
        setText (manager.getCurrentPresetName(), juce::dontSendNotification);
    }
}

void OrvanePresetList::updateButtons()
{
    // Both presets come from one call. The heart is hidden for the default preset, and also when
    // there is no current preset.
    const auto [current, defaultPreset] = model.currentAndDefaultPreset();
    const bool modified = manager.getNavigator().isPresetModified();
    heart.setVisible (current != nullptr && ! modified && current != defaultPreset);
    asterisk.setVisible (modified);
    heart.setActive (current != nullptr && manager.isFavorite (current->hash));
}

juce::PopupMenu OrvanePresetList::buildPresetMenu()
{
    // Ids are positions in this vector, so entries from an earlier menu must go before new ones
    // are added.
    menuEntries.clear();
    juce::PopupMenu root;
    root.setLookAndFeel (&getLookAndFeel());
    // The lock covers the whole fill, because the rows are made while walking the library's own
    // lists.
    model.withLibraryLocked ([this, &root] (OrvanePresetManager&) { fillPresetMenu (root); });
    return root;
}

void OrvanePresetList::fillPresetMenu (juce::PopupMenu& root)
{
    using Kind = ListRef::Kind;
    const auto* navigation = manager.getNavigationList();
    const auto current = manager.getCurrentPreset();

    // Adds one row per preset, with the new size of menuEntries as its id. If "All" holds three
    // presets they get 1 to 3, and the next submenu's first row gets 4. Lists are compared by
    // address, so they must be passed by reference from the library; a preset that appears in
    // several submenus is marked as current only in the list being navigated.
    const auto makeSubmenu = [&] (const PresetList& list, const ListRef& ref) {
        juce::PopupMenu sub;
        sub.setLookAndFeel (&getLookAndFeel());
        for (const auto& preset : list)
        {
            menuEntries.push_back ({ ref, preset });
            const auto isCurrent = navigation == &list && preset == current;
            const auto name = preset->getName();
            sub.addCustomItem ((int) menuEntries.size(),
                               std::make_unique<Item> (name, isCurrent, manager.isFavorite (preset->hash), uiScale), nullptr,
                               name);
        }
        return sub;
    };
    const auto addSubmenu = [&] (juce::PopupMenu& menu, const juce::String& title, const PresetList& list, const ListRef& ref,
                                 const juce::Path& icon, bool placeholder) {
        auto sub = makeSubmenu (list, ref);
        // Id 0 marks rows that select nothing; menuItemChosen ignores it.
        menu.addCustomItem (
            0, std::make_unique<SubmenuItem> (title, (int) list.size(), navigation == &list, placeholder, icon, uiScale),
            std::make_unique<juce::PopupMenu> (std::move (sub)), title);
    };
    const auto addSeparator = [&] { root.addCustomItem (0, std::make_unique<SeparatorItem> (uiScale), nullptr, {}); };

    addSubmenu (root, "All", manager.getLibrary().getMenuLists().all, { Kind::all, {}, {} }, PresetIcons::makePresetIcon(),
                false);
    addSubmenu (root, "Favorite", manager.getLibrary().getMenuLists().favorites, { Kind::favorites, {}, {} },
                PresetIcons::makeHeartPath(), false);
    addSubmenu (root, "Filtered", manager.getLibrary().getMenuLists().filtered, { Kind::filtered, {}, {} },
                PresetIcons::makeFunnelPath(), false);
    addSubmenu (root, "User", manager.getLibrary().getMenuLists().user, { Kind::user, {}, {} }, PresetIcons::makePresetIcon(),
                false);
    addSeparator();

    for (const auto& group : manager.getLibrary().getMenuLists().byCategory)
        addSubmenu (root, group.name, group.presets, { Kind::category, group.name, {} }, PresetIcons::makeCategoryIcon(),
                    group.name.equalsIgnoreCase ("no category"));

    // Builds two levels, group and then category. The outer row shows the sum of its categories,
    // so 3 and 5 presets read "(8)", and takes the accent colour when one of them is the
    // navigation list, which lets the user follow the highlight down. Without groups the separator
    // is left out as well.
    const auto addNested = [&] (const std::vector<OrvanePresetManager::NestedPresetGroup>& groups, Kind kind,
                                const juce::Path& icon, const juce::String& placeholderTitle) {
        if (groups.empty())
            return;
        addSeparator();
        for (const auto& group : groups)
        {
            juce::PopupMenu categories;
            categories.setLookAndFeel (&getLookAndFeel());
            int total = 0;
            bool holdsNavigation = false;
            for (const auto& category : group.categories)
            {
                total += (int) category.presets.size();
                holdsNavigation = holdsNavigation || navigation == &category.presets;
                addSubmenu (categories, category.name, category.presets, { kind, group.name, category.name },
                            PresetIcons::makeCategoryIcon(), category.name.equalsIgnoreCase ("no category"));
            }
            root.addCustomItem (0,
                                std::make_unique<SubmenuItem> (group.name, total, holdsNavigation,
                                                               group.name.equalsIgnoreCase (placeholderTitle), icon, uiScale),
                                std::make_unique<juce::PopupMenu> (std::move (categories)), group.name);
        }
    };
    addNested (manager.getLibrary().getMenuLists().byBank, Kind::bank, PresetIcons::makeBankIcon(), "no bank");
    addNested (manager.getLibrary().getMenuLists().byAuthor, Kind::author, PresetIcons::makeAuthorIcon(), "unknown");
}

juce::PopupMenu::Options OrvanePresetList::getMenuOptions()
{
    // One column makes a long preset list scroll instead of spreading sideways.
    return juce::PopupMenu::Options().withTargetComponent (this).withMaximumNumColumns (1);
}

void OrvanePresetList::showPresetMenu()
{
    auto menu = buildPresetMenu();
    // showMenuAsync returns at once, so this component may be deleted while the menu is open. The
    // safe pointer then turns null and the result is dropped.
    juce::Component::SafePointer<OrvanePresetList> safeThis (this);
    menu.showMenuAsync (getMenuOptions(), [safeThis] (int result) {
        if (safeThis != nullptr)
            safeThis->menuItemChosen (result);
    });
}

void OrvanePresetList::menuItemChosen (int result)
{
    // Dismissing the menu gives 0. The upper bound keeps an id that has no entry from indexing
    // past the end.
    if (result <= 0 || result > (int) menuEntries.size())
        return;

    // Has to be a copy, since the vector is cleared on the next line.
    const auto entry = menuEntries[(size_t) result - 1];
    menuEntries.clear();
    // The navigation list changes only if the preset was accepted. The entry names its list by
    // kind and group names instead of pointing to it, and is resolved here under the lock, so
    // lists rebuilt while the menu was open are found in their present form.
    if (manager.setCurrentPreset (entry.preset, true, true))
        model.withLibraryLocked ([this, &entry] (OrvanePresetManager& m) {
            m.setNavigationList (entry.list.in (manager.getLibrary().getMenuLists()));
        });
}

//==============================================================================
OrvanePresetList::Item::Item (const juce::String& itemName, bool isCurrent, bool isFavorite, OrvaneParameterFloat* scale)
    : juce::PopupMenu::CustomComponent (true), name (itemName), current (isCurrent), favorite (isFavorite), uiScale (scale)
{
    // Only favourites get a heart, so heartIcon stays null for other rows and resized must check
    // it.
    if (! favorite)
        return;
    heartIcon = std::make_unique<OrvaneClosedPathButton> (PresetIcons::makeHeartPath(), 5, scale);
    heartIcon->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    heartIcon->setActive (true);
    // Clicks pass through the heart to the row, so pressing it picks the preset.
    heartIcon->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*heartIcon);
}

void OrvanePresetList::Item::getIdealSize (int& width, int& height)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    width = (int) (240.0f * s);
    height = (int) (20.0f * s);
}

void OrvanePresetList::Item::resized()
{
    if (heartIcon == nullptr)
        return;
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int tw = (int) std::ceil (menuFont (*this, s).getStringWidthFloat (name));
    // The heart follows the text directly: at scale 1 a name 100 wide puts it at x = 104.
    heartIcon->setBounds ((int) std::floor (4.0f * s) + tw, 0, std::max (getHeight(), 0), getHeight());
}

void OrvanePresetList::Item::paint (juce::Graphics& g)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    paintRowBackground (g, *this, isItemHighlighted());
    g.setColour (findColour (current ? schemeAccent : schemeText));
    g.setFont (menuFont (*this, s));
    const int pad = (int) std::floor (4.0f * s), w = getWidth(), h = getHeight();
    // Keeps a square of the row's height free for the heart. A row of 240 by 20 at scale 1 leaves
    // 212 for the name, and a longer one ends in an ellipsis.
    g.drawText (name, pad, 0, std::max (0, std::max (0, w - h) - 2 * pad), h, juce::Justification::centredLeft, true);
}

OrvanePresetList::SubmenuItem::SubmenuItem (const juce::String& itemName, int presetCount, bool isCurrentList, bool isPlaceholder,
                                            const juce::Path& iconPath, OrvaneParameterFloat* scale)
    : juce::PopupMenu::CustomComponent (true), name (itemName), count (presetCount), currentList (isCurrentList),
      placeholder (isPlaceholder), uiScale (scale), icon (iconPath, 4, scale)
{
    icon.setAlpha (0.5f);
    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon);
}

void OrvanePresetList::SubmenuItem::getIdealSize (int& width, int& height)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    width = (int) (240.0f * s);
    height = (int) (20.0f * s);
}

void OrvanePresetList::SubmenuItem::resized()
{
    // The icon's square takes the row height as its width, which is why paint starts the name at x
    // = h.
    icon.setBounds (0, 0, std::min (getWidth(), getHeight()), getHeight());
}

void OrvanePresetList::SubmenuItem::paint (juce::Graphics& g)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const int w = getWidth(), h = getHeight();
    paintRowBackground (g, *this, isItemHighlighted());
    auto font = menuFont (*this, s);
    font.setItalic (placeholder);
    g.setFont (font);
    const auto c = findColour (currentList ? schemeAccent : schemeForeground);
    g.setColour (c);
    g.drawText (name, h, 0, std::max (0, w - h), h, juce::Justification::centredLeft, true);
    // Measured with the same font as drawn, italics included, so the count follows the name. At
    // scale 1 with h = 20, a name 60 wide puts the count at x = 88.
    const auto tw = std::ceil (font.getStringWidthFloat (name));
    const int x = (int) std::floor (tw + (float) h + 8.0f * s);
    g.setColour (c.withAlpha ((juce::uint8) 0x80));
    g.drawText ("(" + juce::String (count) + ")", x, 0, std::max (0, w - x), h, juce::Justification::centredLeft, true);
    const auto mid = (float) (h / 2);
    juce::Path arrow;
    // Points right, towards the submenu. In a row 240 wide at scale 1 the tip is at 237 and the
    // base at 229.
    arrow.addTriangle ((float) w - 3.0f * s, mid, (float) w - 11.0f * s, mid - 5.0f * s, (float) w - 11.0f * s, mid + 5.0f * s);
    g.setColour (c);
    g.fillPath (arrow);
}

OrvanePresetList::SeparatorItem::SeparatorItem (OrvaneParameterFloat* scale)
    : juce::PopupMenu::CustomComponent (false), uiScale (scale)
{
}

void OrvanePresetList::SeparatorItem::getIdealSize (int& width, int& height)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    width = (int) (240.0f * s);
    height = (int) (8.0f * s);
}

void OrvanePresetList::SeparatorItem::paint (juce::Graphics& g)
{
    g.fillAll (findColour (schemeBackground));
    g.setColour (findColour (schemeForeground).withAlpha ((juce::uint8) 0x80));
    // Whole-number division puts the line on an integer position: y = 4 in a row 8 high.
    const auto mid = (float) (getHeight() / 2);
    g.drawLine (0.0f, mid, (float) getWidth(), mid);
}
