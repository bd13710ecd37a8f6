#pragma once

#include <editor/OrvaneAudioProcessorEditor.h>
#include <presets_ui/WithPresetBrowser.h>

class FervidaProcessor;

/** The saturator's editor: the shared shell with the preset browser, 767 × 672 at UI
    scale 1, its main page and its settings page. Message thread. */
class FervidaEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<FervidaProcessor>>
{
public:
    static constexpr float designWidth = 767.0f;
    static constexpr float designHeight = 672.0f;

    explicit FervidaEditor (FervidaProcessor& processor);
    ~FervidaEditor() override;

    std::unique_ptr<OrvanePage> createMainPage (bool openGLPage) override;
    std::unique_ptr<OrvanePage> createSettingsPage() override;
};
