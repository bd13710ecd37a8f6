/*
 * Keeps one constant record per product, built on first use and shared by every later caller, and
 * looks a record up by folder name.
 */
#include "core/processor/ProductInfo.h"

namespace
{
const juce::String productVersion { "1.15.6" };
}

const ProductInfo& ProductInfo::altivo()
{
    // Design size and earlier codes are left at 0 and empty, so acceptsCode() on this record takes
    // "atv8" alone.
    static const ProductInfo info { "Altivo", "Orvane Altivo", "atv8", productVersion };
    return info;
}

const ProductInfo& ProductInfo::tonalis()
{
    static const ProductInfo info { "Tonalis", "Orvane Tonalis", "tnl8", productVersion };
    return info;
}

const ProductInfo& ProductInfo::percivo()
{
    static const ProductInfo info { "Percivo", "Orvane Percivo", "pcv8", productVersion };
    return info;
}

const ProductInfo& ProductInfo::fervida()
{
    static const ProductInfo info { "Fervida", "Orvane Fervida", "fvd8", productVersion };
    return info;
}

const ProductInfo* ProductInfo::forFolderName (const juce::String& folderName)
{
    // The match is exact and case-sensitive: "Tonalis" finds its record, "tonalis" gives null. The
    // pointer is to a static, so callers must not delete it.
    for (auto* info : { &altivo(), &tonalis(), &percivo(), &fervida() })
        if (info->folderName == folderName)
            return info;

    return nullptr;
}
