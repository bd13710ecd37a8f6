#pragma once

#include "ScalableMultiPageOpenGLEditor.h"

/** The editor of one product: the shell with a typed reference to the product's
    processor, which its page factories hand to the pages. A product supplies only
    createMainPage and createSettingsPage. */
template <typename ProductProcessor> class OrvaneAudioProcessorEditor : public ScalableMultiPageOpenGLEditor
{
public:
    OrvaneAudioProcessorEditor (ProductProcessor& p, float designWidth, float designHeight)
        : ScalableMultiPageOpenGLEditor (p, designWidth, designHeight), productProcessor (p)
    {
    }

protected:
    ProductProcessor& productProcessor;
};
