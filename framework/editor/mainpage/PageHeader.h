#pragma once

#include "PageHeaderLayout.h"

#include <editor/displays/HorizontalLine.h>
#include <editor/settings/PluginInfoComponent.h>
#include <gui/FilledToggleButton.h>

class ManagedTimerSource;
class OrvaneParameterBool;
class OrvaneParameterFloat;

/** The header of a product's main page: wordmark, maker's logo, the ACTIVE and delta
    switches and the rule below them. The parts are children of the page itself (so a
    product's own header switches sit in the same row); the page adds them with addTo
    and places them with setBounds from PageHeaderLayout. Message thread. */
class PageHeader
{
public:
    /** An embedded drawing whose opaque black takes the scheme's text colour. */
    struct Logo
    {
        const void* svg = nullptr;
        size_t size = 0;
    };

    /** logoTooltip is the product's own ("<product> version <version> Intel"); the
        switches say what they say in every product. The parameters are the processor's;
        they and timers outlive the header. */
    PageHeader (Logo wordmark, Logo makerLogo, const juce::String& logoTooltip, OrvaneParameterBool& active,
                OrvaneParameterBool& delta, ManagedTimerSource& timers, OrvaneParameterFloat* uiScale);

    /** Adds the switches, then the logos and the rule, as visible children of page. */
    void addTo (juce::Component& page);
    void setBounds (const PageHeaderLayout::Bounds& bounds);

    FilledToggleButton activeButton, deltaButton;
    PluginInfoComponent wordmark, makerLogo;
    HorizontalLine rule;

private:
    JUCE_DECLARE_NON_COPYABLE (PageHeader)
};
