#pragma once

#include "presets/PresetLibraryTypes.h"

namespace PresetLibrary
{
/** One of the menu lists, named by what it is (a flat list, or a group and category
    by name) rather than by its address, so that a rebuild of the lists never leaves
    it dangling. The preset menu's entries and the list previous/next walk hold one. */
struct MenuListRef
{
    enum class Kind
    {
        none,
        all,
        favorites,
        filtered,
        user,
        category,
        bank,
        author
    } kind = Kind::none;
    juce::String group, category;

    /** The reference to list, which is one of menus' lists; none for null or for a list
        menus does not hold. */
    static MenuListRef to (const MenuLists& menus, const PresetList* list);

    /** The list it names in menus: null for none, the full list when its group or
        category went away with a rebuild. Names match whatever their case, as the
        library groups presets by their lower-case keys. */
    const PresetList* in (const MenuLists& menus) const;
};
} // namespace PresetLibrary
