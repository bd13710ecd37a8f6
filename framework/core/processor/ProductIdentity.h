#pragma once

#include "core/processor/ProductInfo.h"

#if ! defined(ORVANE_PRODUCT_CODE)
#error "Only a product's own sources, built by orvane_add_plugin, know which product they are"
#endif

#if ! defined(ORVANE_PRODUCT_EARLIER_CODES)
#define ORVANE_PRODUCT_EARLIER_CODES ""
#endif

/** The identity of the product whose sources include this header, as its
    orvane_add_plugin call wrote it. */
inline ProductInfo thisProduct()
{
    return { ORVANE_PRODUCT_FOLDER_NAME,
             ORVANE_PRODUCT_DISPLAY_NAME,
             ORVANE_PRODUCT_CODE,
             ORVANE_PRODUCT_VERSION,
             ORVANE_PRODUCT_DESIGN_WIDTH,
             ORVANE_PRODUCT_DESIGN_HEIGHT,
             juce::StringArray::fromTokens (ORVANE_PRODUCT_EARLIER_CODES, " ", {}) };
}
