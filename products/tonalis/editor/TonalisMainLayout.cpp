#include "TonalisMainLayout.h"

namespace TonalisMainLayout
{
namespace
{
int sc (float units, float s) noexcept
{
    return static_cast<int> (units * s);
}

using Area = juce::Rectangle<int>;

// Cuts that take at most what is left.
Area fromTop (Area& a, int amount)
{
    return a.removeFromTop (juce::jmax (0, amount));
}
Area fromLeft (Area& a, int amount)
{
    return a.removeFromLeft (juce::jmax (0, amount));
}
Area fromRight (Area& a, int amount)
{
    return a.removeFromRight (juce::jmax (0, amount));
}
Area fromBottom (Area& a, int amount)
{
    return a.removeFromBottom (juce::jmax (0, amount));
}

Area grown (Area a, int margin)
{
    return { a.getX() - margin, a.getY() - margin, juce::jmax (0, a.getWidth() + 2 * margin),
             juce::jmax (0, a.getHeight() + 2 * margin) };
}

struct Column
{
    Area label, knobRow, meter;
};

Column levelColumn (Area column, float s)
{
    Column c;
    c.label = fromTop (column, sc (14.0f, s));
    fromTop (column, sc (4.0f, s));
    c.knobRow = fromTop (column, sc (19.0f, s));
    fromTop (column, sc (6.0f, s));
    c.meter = column;
    return c;
}

/** A rule column's rule: from 39 units below the body's top to 5 above its bottom. */
Area ruleIn (Area column, float s)
{
    fromTop (column, sc (39.0f, s));
    fromBottom (column, sc (5.0f, s));
    return column;
}
} // namespace

Layout layout (int width, int height, float s, int knobMargin)
{
    Layout out;
    Area content (0, 0, juce::jmax (0, width), juce::jmax (0, height));
    fromTop (content, sc (5.0f, s));
    fromLeft (content, sc (5.0f, s));
    fromRight (content, sc (5.0f, s));

    auto header = fromTop (content, sc (35.0f, s));
    out.wordmark = fromLeft (header, sc (208.0f, s));
    out.marker = fromRight (header, 1);
    out.makerLogo = fromRight (header, sc (130.0f, s));
    fromLeft (header, sc (25.0f, s));
    auto switches = header;
    fromTop (switches, sc (8.0f, s));
    fromBottom (switches, sc (8.0f, s));
    const auto activeWidth = sc (50.0f, s);
    out.activeButton = fromLeft (switches, activeWidth);
    fromLeft (switches, sc (5.0f, s));
    out.deltaButton = fromLeft (switches, static_cast<int> (static_cast<float> (activeWidth) * 0.4f));

    fromTop (content, sc (5.0f, s));
    auto ruleRow = fromTop (content, 1);
    fromLeft (ruleRow, sc (100.0f, s));
    fromRight (ruleRow, sc (100.0f, s));
    out.headerRule = ruleRow;

    auto body = content;
    auto inputColumn = fromLeft (body, sc (70.0f, s));
    fromRight (inputColumn, sc (10.0f, s));
    const auto input = levelColumn (inputColumn, s);
    out.inputLabel = input.label;
    out.inputKnob = grown (input.knobRow, knobMargin);
    out.inputMeter = input.meter;
    out.leftRule = ruleIn (fromLeft (body, sc (10.0f, s)), s);

    auto outputColumn = fromRight (body, sc (70.0f, s));
    fromLeft (outputColumn, sc (10.0f, s));
    const auto output = levelColumn (outputColumn, s);
    out.outputLabel = output.label;
    auto knobRow = output.knobRow;
    out.outputModeSelector = fromRight (knobRow, sc (15.0f, s));
    out.outputKnob = grown (knobRow, knobMargin);
    out.autoButton = knobRow;
    out.outputMeter = output.meter;
    out.rightRule = ruleIn (fromRight (body, sc (10.0f, s)), s);

    out.gainPage = body;
    return out;
}
} // namespace TonalisMainLayout
