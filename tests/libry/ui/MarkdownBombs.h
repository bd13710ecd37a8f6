#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Answers and names of hostile sizes, the kinds a service could send to freeze a
    window that handled text in quadratic time. Each is built in one pass. */
namespace rytest::markdownBombs
{
inline juce::String repeated (const char* unit, int bytes)
{
    juce::MemoryOutputStream out;
    const auto unitLength = (int) strlen (unit);

    for (int written = 0; written < bytes; written += unitLength)
        out << unit;

    return out.toUTF8();
}

/** A fenced code block of `bytes`: many short lines of code. */
inline juce::String codeBlock (int bytes)
{
    return "```\n" + repeated ("band_gain[i] = mix * (shelf_hz + 2.5); // **not bold** _x_\n", bytes) + "```\n";
}

/** `count` links on one line. */
inline juce::String links (int count)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < count; ++i)
        out << "[link " << i << "](https://x.test/p/" << i << ") ";

    return out.toUTF8();
}

/** Brackets, emphasis and indentation nested as deep as `bytes` allows, on one line. */
inline juce::String deepNesting (int bytes)
{
    const auto half = repeated ("[**_<c", bytes / 2);
    return half + "core" + repeated ("_**](u)>", bytes / 2);
}

/** Emphasis of every kind, closed and unclosed, over `bytes`. */
inline juce::String emphasis (int bytes)
{
    return repeated ("**bold** and __bold__ *it* _it_ a*b ** * unmatched* ", bytes);
}

/** Images over `bytes`, several to a line. */
inline juce::String images (int bytes)
{
    return repeated ("![alt text](https://x.test/i.png) ![a](b) text\n", bytes);
}

/** A conversation name of `bytes`: a word repeated. */
inline juce::String longName (int bytes)
{
    return repeated ("name ", bytes);
}

struct Bomb
{
    const char* name;
    /** The bomb at about `bytes` (or links for a tenth of that). */
    std::function<juce::String (int bytes)> make;
};

inline std::vector<Bomb> all()
{
    return { { "code block", codeBlock },
             { "links", [] (int bytes) { return links (bytes / 40); } },
             { "deep nesting", deepNesting },
             { "emphasis", emphasis },
             { "images", images },
             { "name", longName } };
}
} // namespace rytest::markdownBombs
