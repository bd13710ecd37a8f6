#pragma once

#include "OrvanePage.h"
#include "PresetBarSlot.h"

#include <memory>

/** The preset bar of an editor whose product has no preset browser: it owns the
    settings page and the two preview copies of the main page, as the full preset
    bar does, and shows nothing. */
class PlainPresetBar : public PresetBarSlot
{
public:
    PlainPresetBar (std::unique_ptr<OrvanePage> settings, std::unique_ptr<OrvanePage> libraryPreview,
                    std::unique_ptr<OrvanePage> savePreview)
        : settingsPage (std::move (settings)), libraryPreviewPage (std::move (libraryPreview)),
          savePreviewPage (std::move (savePreview))
    {
    }

    OrvanePage* getSettingsPage() const override { return settingsPage.get(); }

private:
    std::unique_ptr<OrvanePage> settingsPage, libraryPreviewPage, savePreviewPage;
};
