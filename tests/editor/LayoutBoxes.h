#pragma once

#include <editor/mainpage/PageHeaderLayout.h>

#include <gtest/gtest.h>

/** Layout tests' checks of the boxes a layout gives against a worked example's, each box
    named in a failure. */
namespace layout_boxes
{
struct Expected
{
    const char* name;
    juce::Rectangle<int> actual, expected;
};

inline void expectAll (std::initializer_list<Expected> table)
{
    for (const auto& e : table)
    {
        SCOPED_TRACE (e.name);
        EXPECT_EQ (e.actual, e.expected);
    }
}

/** The boxes of the shared page header a case pins. */
struct HeaderBoxes
{
    juce::Rectangle<int> wordmark, marker, makerLogo, active, delta, rule;
};

inline void expectHeader (const PageHeaderLayout::Bounds& actual, const HeaderBoxes& expected)
{
    expectAll ({
        { "wordmark", actual.wordmark, expected.wordmark },
        { "marker", actual.marker, expected.marker },
        { "maker logo", actual.makerLogo, expected.makerLogo },
        { "ACTIVE", actual.activeButton, expected.active },
        { "delta", actual.deltaButton, expected.delta },
        { "header rule", actual.rule, expected.rule },
    });
}
} // namespace layout_boxes
