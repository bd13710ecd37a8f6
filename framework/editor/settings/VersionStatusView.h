#pragma once

#include <core/update/OrvaneVersionChecker.h>

/** What the Info section shows for a version check: the status text, how it sits,
    and the button beside it. Pure. */
struct VersionStatusView
{
    bool known = false; ///< false: a state the section does not show; change nothing
    juce::String text;
    bool centred = true;
    float alpha = 0.75f;
    bool buttonVisible = false;
    juce::String buttonText;
    juce::String buttonTooltip;

    static VersionStatusView forReport (const OrvaneVersionChecker::Report& report);
};
