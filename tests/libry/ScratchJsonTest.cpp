#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <core/io/SafeText.h>
// The caller has already built the text, so the two clock readings enclose the parse alone.
static double parseMs (const juce::String& text)
{
    auto t0 = juce::Time::getMillisecondCounterHiRes();
    auto v = SafeText::parseJson (text);
    auto t1 = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (v.isVoid());
    return t1 - t0;
}
TEST (Scratch, JsonCosts)
{
    // Each size doubles the last: linear cost doubles, quadratic cost quadruples.
    for (int n : { 10000, 20000, 40000 })
    {
        juce::MemoryOutputStream one, many, same, arr;
        one << "{";
        many << "[";
        same << "[";
        arr << "[";
        for (int i = 0; i < n; ++i)
        {
            // The size is part of the key, so no size reuses an earlier one's names.
            one << (i ? "," : "") << "\"k" << juce::String (i) << "u" << juce::String (n) << "\":1";
            many << (i ? "," : "") << "{\"q" << juce::String (i) << "z" << juce::String (n) << "\":1}";
            same << (i ? "," : "") << "{\"id\":\"x\",\"name\":\"y\",\"roundIds\":[\"a\"]}";
            arr << (i ? "," : "") << juce::String (i);
        }
        one << "}";
        many << "]";
        same << "]";
        arr << "]";
        printf ("n=%d oneObject=%.1fms manyObjectsUniqueKeys=%.1fms sameKeys=%.1fms array=%.1fms\n", n, parseMs (one.toString()),
                parseMs (many.toString()), parseMs (same.toString()), parseMs (arr.toString()));
    }
}
#include "RyTestSupport.h"
struct ScratchApi : rytest::ApiFixture
{
};
TEST_F (ScratchApi, LoopbackTime)
{
    createApi();
    // An untimed first call keeps start-up cost out of the figures.
    getMe();
    for (int i = 0; i < 5; ++i)
    {
        auto t0 = juce::Time::getMillisecondCounterHiRes();
        auto r = getMe();
        printf ("getMe %.1f ms ok=%d\n", juce::Time::getMillisecondCounterHiRes() - t0, (int) r->succeeded);
    }
}
