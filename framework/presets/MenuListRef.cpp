/*
 * Turns the address of a menu list into a lasting name and back. to compares addresses and in
 * compares names, so a reference made before a rebuild can be looked up afterwards. Keep the
 * reference, not the pointer from in, which points into the given menus.
 */
#include "presets/MenuListRef.h"

namespace PresetLibrary
{
MenuListRef MenuListRef::to (const MenuLists& menus, const PresetList* list)
{
    MenuListRef ref;

    // The match is by address, so a copy of a list with equal content gives none.
    if (list == &menus.all)
        ref.kind = Kind::all;
    else if (list == &menus.favorites)
        ref.kind = Kind::favorites;
    else if (list == &menus.filtered)
        ref.kind = Kind::filtered;
    else if (list == &menus.user)
        ref.kind = Kind::user;
    else if (list != nullptr)
    {
        for (const auto& group : menus.byCategory)
            if (&group.presets == list)
                ref = { Kind::category, group.name, {} };

        // Banks and authors share one nested shape, so one loop serves both: category "Bass" of
        // bank "Factory" becomes { bank, "Factory", "Bass" }.
        for (auto [kind, nested] : { std::pair { Kind::bank, &menus.byBank }, std::pair { Kind::author, &menus.byAuthor } })
            for (const auto& group : *nested)
                for (const auto& category : group.categories)
                    if (&category.presets == list)
                        ref = { kind, group.name, category.name };
    }

    return ref;
}

const PresetList* MenuListRef::in (const MenuLists& menus) const
{
    const auto findNested = [this, &menus] (const std::vector<NestedPresetGroup>& groups) -> const PresetList* {
        for (const auto& g : groups)
            if (g.name.equalsIgnoreCase (group))
                for (const auto& c : g.categories)
                    if (c.name.equalsIgnoreCase (category))
                        return &c.presets;

        // Reached when either the group or the category within it is missing.
        return &menus.all;
    };

    switch (kind)
    {
    case Kind::none:
        return nullptr;
    case Kind::all:
        return &menus.all;
    case Kind::favorites:
        return &menus.favorites;
    case Kind::filtered:
        return &menus.filtered;
    case Kind::user:
        return &menus.user;
    case Kind::bank:
        return findNested (menus.byBank);
    case Kind::author:
        return findNested (menus.byAuthor);
    case Kind::category:
        for (const auto& g : menus.byCategory)
            if (g.name.equalsIgnoreCase (group))
                return &g.presets;

        return &menus.all;
    }

    // Reached only by a value outside the enum.
    return nullptr;
}
} // namespace PresetLibrary
