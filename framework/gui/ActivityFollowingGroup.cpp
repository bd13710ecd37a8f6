/*
 * Funnels every trigger into applyActivity, which therefore has to cope with repeated calls.
 */
#include "gui/ActivityFollowingGroup.h"

void ActivityFollowingGroup::setActive (bool shouldBeActive)
{
    // Stored first, because applyActivity can read it through isActive.
    active = shouldBeActive;
    applyActivity();
}

void ActivityFollowingGroup::lookAndFeelChanged()
{
    applyActivity();
}

void ActivityFollowingGroup::parentHierarchyChanged()
{
    applyActivity();
}

void ActivityFollowingGroup::buttonStateChanged (juce::Button*)
{
    applyActivity();
}

void ActivityFollowingGroup::buttonClicked (juce::Button*)
{
    applyActivity();
}
