#pragma once

#include "gui/OrvaneLabel.h"

/** The title of one column of a results table, with a sort triangle, or an icon
    when it has no title. */
class OrvaneSortLabel : public OrvaneLabel
{
public:
    OrvaneSortLabel (const juce::String& nameOfComponent, const juce::String& text, OrvaneParameterFloat* uiScale,
                     const juce::Path& icon);
    ~OrvaneSortLabel() override;

    /** 0 not the sort column, 1 and 2 the two directions; the owner writes it and repaints. */
    int sortState = 0;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::Path& getFittedIconPath() const noexcept { return fittedIconPath; }

private:
    juce::Path iconPath, fittedIconPath;
};
