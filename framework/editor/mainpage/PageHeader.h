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

    /** The ACTIVE and delta switches, which the tours point at. Known to tests by the
        component IDs "active" and "delta". */
    const juce::Component& getActiveButton() const noexcept { return activeButton; }
    const juce::Component& getDeltaButton() const noexcept { return deltaButton; }
    /** The maker's logo's width at a height, for a layout that sizes its slot by it. */
    int getMakerLogoPreferredWidth (int height) { return makerLogo.getPreferredWidth (height); }

private:
    FilledToggleButton activeButton, deltaButton;
    PluginInfoComponent wordmark, makerLogo;
    HorizontalLine rule;

    JUCE_DECLARE_NON_COPYABLE (PageHeader)
};
