#pragma once

#include <editor/OrvaneAudioProcessorEditor.h>
#include <presets_ui/WithPresetBrowser.h>

class AltivoProcessor;

/** The limiter's editor: the shared shell with the preset browser, 1000 × 752 at UI
    scale 1, its main page and its settings page. Message thread. */
class AltivoEditor : public WithPresetBrowser<OrvaneAudioProcessorEditor<AltivoProcessor>>
{
public:
    static constexpr float designWidth = 1000.0f;
    static constexpr float designHeight = 752.0f;

    explicit AltivoEditor (AltivoProcessor& processor);
    ~AltivoEditor() override;

    std::unique_ptr<OrvanePage> createMainPage (bool openGLPage) override;
    std::unique_ptr<OrvanePage> createSettingsPage() override;
};
