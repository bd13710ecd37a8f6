#pragma once

#include "PageNavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One screen of an editor: a main page, a settings page, a preset page.

    A page is built once by its owner and lives as long as the owner. The editor
    that shows it attaches it below the navigation bar and, when another page takes
    its place, detaches it without deleting it: a hidden page keeps its state and
    its widgets go on following their parameters.

    Message thread only. */
class OrvanePage : public juce::Component
{
public:
    /** The strip a page lends to the navigation bar while it is on show. The page
        owns it; the bar only attaches it. */
    class NavigationComponent : public juce::Component
    {
    public:
        /** Width in pixels at UI scale 1 the strip would like, or -1 for no
            preference (the bar then gives it the whole bar). */
        virtual int getPreferredWidth() { return -1; }
    };

    OrvanePage() = default;
    ~OrvanePage() override = default;

    /** Whether the navigation bar shows the preset bar while this page is current. */
    virtual bool showsPresetBar() = 0;

    /** The page's own navigation strip, or null. Read each time the page becomes current. */
    virtual NavigationComponent* getNavigationComponent() = 0;

    /** Asks the editor showing this page to show its main page; nothing when hidden. */
    virtual void goBack();

    /** Asks the editor showing this page to show another; nothing when hidden. */
    virtual void navigateTo (OrvanePage* other);

    /** Called by the editor as the last step of showing the page. Overrides call the
        base first, then do their own work on show. */
    virtual void setNavigator (PageNavigator* editor);

    /** Called by the editor right after it has detached the page. Overrides call the
        base first, then do their own work on hide. */
    virtual void clearNavigator();

    /** The editor showing the page, or null while it is hidden. */
    PageNavigator* getNavigator() const noexcept { return navigator; }

private:
    PageNavigator* navigator = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePage)
};
