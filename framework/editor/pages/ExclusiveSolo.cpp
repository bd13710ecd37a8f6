#include "ExclusiveSolo.h"

#include "BandFaderWrite.h"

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
        // Each solo switched off is its own host gesture, so the host's copy of the
        // solos stays the plug-in's; solos already off are left alone. Together they
        // are one undo step.
        const OrvaneAudioProcessor::UndoStepHold oneStep (processor);
        for (size_t i = 0; i < soloButtons.size(); ++i)
            if (i != k)
                BandFaderWrite::writeAsGesture (*processor.soloParameters[i], 0.0f);
        return true;
    }
    return false;
}
