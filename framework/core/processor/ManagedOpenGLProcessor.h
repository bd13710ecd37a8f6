#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class DisplayChannelMutableBase;

/** The layer the editor's rendering switch and the meter displays talk to. */
class ManagedOpenGLProcessor : public juce::AudioProcessor
{
public:
    explicit ManagedOpenGLProcessor (const BusesProperties& buses) : juce::AudioProcessor (buses) {}

    /** Whether a newly opened editor should render through OpenGL. Message thread. */
    virtual bool isOpenGLEnabled() const { return false; }

    /** The meter channel with the given index, or nullptr. Channels are members of
        the product processor; displays only read them. */
    virtual DisplayChannelMutableBase* getDisplayChannel (int index)
    {
        juce::ignoreUnused (index);
        return nullptr;
    }
};
