#pragma once

#include <editor/OrvanePage.h>

#include <gui/OrvaneExitButton.h>
#include <gui/OrvaneLabel.h>

/** The settings page's navigation strip: the title "SETTINGS" and the exit cross.
    Keeps the base's preferred width (the whole bar). Message thread. */
class SettingsNavComponent : public OrvanePage::NavigationComponent
{
public:
    explicit SettingsNavComponent (OrvaneParameterFloat* uiScale);
    ~SettingsNavComponent() override;

    void resized() override;

    OrvaneLabel titleLabel;
    OrvaneExitButton exitButton;

private:
    OrvaneParameterFloat* uiScale;
};
