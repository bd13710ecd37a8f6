#pragma once

#include "OrvanePresetBar.h"

#include <editor/ScalableMultiPageOpenGLEditor.h>

/** Gives a product's editor the preset browser: its navigation bar hosts an
    OrvanePresetBar (menu, A/B, undo, library and save pages) instead of the plain
    bar. A product editor derives from WithPresetBrowser<OrvaneAudioProcessorEditor<P>>.
    Message thread. */
template <typename Editor> class WithPresetBrowser : public Editor
{
public:
    using Editor::Editor;

    std::unique_ptr<PresetBarSlot> createPresetBar (std::unique_ptr<OrvanePage> settingsPage,
                                                    std::unique_ptr<OrvanePage> libraryPreview,
                                                    std::unique_ptr<OrvanePage> savePreview) override
    {
        return std::make_unique<OrvanePresetBar> (this->orvaneProcessor, std::move (settingsPage), std::move (libraryPreview),
                                                  std::move (savePreview), *this);
    }
};
