#include "ExclusiveSolo.h"

#include <core/processor/FilterbankAudioProcessor.h>

bool switchOffOtherSolos (const juce::MouseEvent& press, const std::array<std::unique_ptr<FilledToggleButton>, 26>& soloButtons,
                          FilterbankAudioProcessor& processor)
{
    if (press.mods.isShiftDown() || press.mods.isCommandDown())
        return false;
    for (size_t k = 0; k < soloButtons.size(); ++k)
    {
        if (press.eventComponent != soloButtons[k].get())
            continue;
        // Switched off quietly: the host hears only the pressed button's own change.
        for (size_t i = 0; i < soloButtons.size(); ++i)
            if (i != k)
                processor.soloParameters[i]->setValue (0.0f);
        return true;
    }
    return false;
}
