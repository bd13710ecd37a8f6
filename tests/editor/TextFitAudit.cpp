#include "TextFitAudit.h"

#include <gui/DrawnText.h>
#include <gui/LabelTextWidth.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/OrvaneLabel.h>

#include <typeinfo>

namespace text_fit
{
namespace
{
// Rounding of glyph advances and of boxes to whole pixels.
constexpr float tolerance = 0.75f;
// The least space between two texts side by side: touching letters read as one word.
constexpr float minimumGap = 1.0f;
// How far a label may shrink its text to fit a box a little too narrow.
constexpr float squeezedFraction = 0.75f;

juce::String describe (const juce::Component& c)
{
    juce::String name (typeid (c).name());
    return c.getName().isNotEmpty() ? name + " '" + c.getName() + "'" : name;
}

bool isShownThrough (const juce::Component& c, const juce::Component& root)
{
    for (auto* p = &c; p != nullptr; p = p->getParentComponent())
    {
        if (! p->isVisible() || p->getAlpha() < 0.05f)
            return false;
        if (p == &root)
            return true;
    }
    return false;
}

/** The part of root's area that c's ancestors leave visible, in root coordinates. */
juce::Rectangle<float> visibleArea (const juce::Component& c, const juce::Component& root)
{
    auto area = root.getLocalArea (&c, c.getLocalBounds()).toFloat();
    for (auto* p = c.getParentComponent(); p != nullptr && p != &root; p = p->getParentComponent())
        area = area.getIntersection (root.getLocalArea (p, p->getLocalBounds()).toFloat());
    return area.getIntersection (root.getLocalBounds().toFloat());
}

/** Whether an opaque component painted after c's branch covers all of ink. */
bool isCovered (const juce::Component& c, const juce::Component& root, juce::Rectangle<float> ink)
{
    for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
    {
        auto* parent = p->getParentComponent();
        if (parent == nullptr)
            return false;
        for (auto i = parent->getIndexOfChildComponent (p) + 1; i < parent->getNumChildComponents(); ++i)
        {
            auto* front = parent->getChildComponent (i);
            if (front->isOpaque() && isShownThrough (*front, root)
                && root.getLocalArea (front, front->getLocalBounds()).toFloat().contains (ink))
                return true;
        }
    }
    return false;
}

void add (std::vector<PlacedText>& out, const juce::Component& owner, const juce::Component& root, const juce::String& text,
          const juce::Font& font, juce::Rectangle<float> localBox, juce::Justification justification, float extraWidth = 0.0f)
{
    auto lines = juce::StringArray::fromLines (text);
    lines.removeEmptyStrings();
    if (lines.isEmpty())
        return;
    auto widest = 0.0f;
    for (const auto& line : lines)
        widest = juce::jmax (widest, font.getStringWidthFloat (line));
    PlacedText placed;
    placed.text = text;
    placed.where = describe (owner);
    placed.owner = &owner;
    placed.fontHeight = font.getHeight();
    placed.neededWidth = widest + extraWidth;
    const auto offset = root.getLocalPoint (&owner, juce::Point<float>());
    placed.box = localBox + offset;
    // Lines taller than the box are still drawn whole, centred or aligned as justified,
    // over the box's edges: what the owner or a parent then cuts off is lost.
    const auto inkSize = juce::Rectangle<float> (juce::jmin (placed.neededWidth, localBox.getWidth()),
                                                 font.getHeight() * static_cast<float> (lines.size()));
    placed.ink = justification.appliedToRectangle (inkSize, localBox) + offset;
    placed.shown = visibleArea (owner, root);
    // A text its parents leave no room at all is not shown.
    if (! placed.shown.isEmpty() && ! isCovered (owner, root, placed.ink))
        out.push_back (placed);
}

void collectFrom (juce::Component& c, juce::Component& root, std::vector<PlacedText>& out)
{
    // A transformed branch is a picture of a page (the save page's preview), checked where it is shown itself.
    if (! c.isVisible() || c.getAlpha() < 0.05f || c.getWidth() <= 0 || c.getHeight() <= 0 || c.isTransformed())
        return;

    if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && ! label->isBeingEdited())
    {
        auto* orvane = dynamic_cast<OrvaneLabel*> (label);
        const auto font = orvane != nullptr ? orvane->getDrawnFont() : label->getLookAndFeel().getLabelFont (*label);
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds()).toFloat();
        const auto before = out.size();
        if (dynamic_cast<OrvaneComboBoxLabel*> (label) != nullptr)
            // Drawn at least three pixels in from the left edge.
            add (out, c, root, label->getText(), font, area.withTrimmedLeft (3.0f), juce::Justification::centredRight);
        else if (dynamic_cast<OrvaneSectionHeader*> (label) != nullptr)
            // The title sits 14 px in, with its rule starting 2 px after it.
            add (out, c, root, label->getText(), label->getFont(), area.withTrimmedLeft (14.0f), juce::Justification::centredLeft,
                 2.0f);
        else
            add (out, c, root, label->getText(), font, area, label->getJustificationType());
        if (orvane != nullptr && orvane->getUiScaleParameter() != nullptr && out.size() > before
            && juce::StringArray::fromLines (label->getText()).size() == 1)
            out.back().scaledHeight =
                juce::jmin (orvane->getBaseFontHeight() * orvane->getUiScaleParameter()->getPlainValue(), area.getHeight());
    }
    if (auto* drawing = dynamic_cast<DrawsTexts*> (&c))
        for (const auto& t : drawing->getDrawnTexts())
            add (out, c, root, t.text, t.font, t.area, t.justification);

    for (auto* child : c.getChildren())
        collectFrom (*child, root, out);
}

juce::String quoted (const PlacedText& t)
{
    return "\"" + t.text.replace ("\n", " / ") + "\" (" + t.where + ")";
}

} // namespace

std::vector<PlacedText> collect (juce::Component& root)
{
    std::vector<PlacedText> out;
    collectFrom (root, root, out);
    return out;
}

std::vector<juce::String> faultsIn (const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    for (const auto& t : texts)
    {
        if (t.neededWidth > t.box.getWidth() + tolerance)
            faults.push_back (quoted (t) + " needs " + juce::String (t.neededWidth, 1) + " px in a box "
                              + juce::String (t.box.getWidth(), 1) + " px wide (font " + juce::String (t.fontHeight, 1) + " px)");
        else if (t.fontHeight < squeezedFraction * t.scaledHeight)
            faults.push_back (quoted (t) + " is drawn " + juce::String (t.fontHeight, 1) + " px high where its scale asks "
                              + juce::String (t.scaledHeight, 1) + " px: its box is laid out for another scale");
        else if (! t.shown.expanded (tolerance).contains (t.ink))
            faults.push_back (quoted (t) + " is cut by a parent: letters at " + t.ink.toString() + ", visible "
                              + t.shown.toString());
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
        {
            const auto& a = texts[i];
            const auto& b = texts[j];
            // One component's own texts are laid out together; a widget's texts against
            // its child labels' (a meter's captions and its values) are not.
            if (a.owner == b.owner)
                continue;
            const auto overlap = a.ink.getIntersection (b.ink);
            if (overlap.getWidth() > 1.0f && overlap.getHeight() > 1.0f)
            {
                faults.push_back (quoted (a) + " and " + quoted (b) + " overlap by " + juce::String (overlap.getWidth(), 1)
                                  + " x " + juce::String (overlap.getHeight(), 1) + " px");
                continue;
            }
            // Side by side on one line with less than a gap between them, two texts read
            // as one ("Peak-0.3").
            const auto sameLine = a.ink.getVerticalRange().getIntersectionWith (b.ink.getVerticalRange()).getLength()
                                  > 0.5f * juce::jmin (a.ink.getHeight(), b.ink.getHeight());
            const auto gap = juce::jmax (a.ink.getX(), b.ink.getX()) - juce::jmin (a.ink.getRight(), b.ink.getRight());
            if (sameLine && gap > -1.0f && gap < minimumGap)
                faults.push_back (quoted (a) + " and " + quoted (b) + " run together (" + juce::String (gap, 1) + " px apart)");
        }
    return faults;
}
} // namespace text_fit
