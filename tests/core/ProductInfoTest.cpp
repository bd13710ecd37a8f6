/*
 * Looks up four products by folder name and checks the name, code length and version found.
 */
#include <gtest/gtest.h>

#include "core/processor/ProductInfo.h"

TEST (ProductInfo, EveryProductIsFoundByItsFolderName)
{
    for (auto* name : { "Altivo", "Tonalis", "Percivo", "Fervida" })
    {
        SCOPED_TRACE (name);
        auto* info = ProductInfo::forFolderName (name);
        ASSERT_NE (info, nullptr);
        EXPECT_EQ (info->displayName, juce::String ("Orvane ") + name);
        EXPECT_EQ (info->code.length(), 4);
        EXPECT_EQ (info->version, "1.15.6");
    }

    // Letter case counts, and an unknown name gives a null pointer.
    EXPECT_EQ (ProductInfo::forFolderName ("altivo"), nullptr);
}
