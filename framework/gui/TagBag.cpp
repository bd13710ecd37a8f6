/*
 * Shows tags as chips inside a scrolled content component and wraps them into rows whenever the
 * bag is resized or its tags change. Each chip reports its natural width unscaled, and the layout
 * multiplies it by the UI scale, limits it and sets the bounds. A click runs from the chip's
 * mouseUp to the bag's listeners, which decide what happens to the tags. The bag owns the chips;
 * the content component only displays them.
 */
#include "gui/TagBag.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/WidgetDrawing.h"

#include <algorithm>

TagBag::TagComponent::TagComponent (TagBag& bag, const Tag& t, OrvaneParameterFloat* scale)
    : owner (bag), tag (t), uiScale (scale)
{
    // The painted chip is kept as an image, so a change of hover shows only after repaint().
    setBufferedToImage (true);
}

juce::String TagBag::TagComponent::getLabelText() const
{
    // A count of 0 is shown; only -1 hides it.
    return tag.count != -1 ? tag.text + " " + juce::String (tag.count) : tag.text;
}

int TagBag::TagComponent::getPreferredWidth()
{
    const auto font = getLookAndFeel().getAlertWindowFont().withHeight (14.0f);
    // A label 30.2 wide gives 31 + 10 = 41, or 54 with the room for a cross. The scale must stay
    // out of this, as layoutWrapped applies it.
    auto width = static_cast<int> (std::ceil (font.getStringWidthFloat (getLabelText()))) + 10;
    if ((tag.flags & Tag::removable) != 0)
        width += 13;
    return width;
}

void TagBag::TagComponent::updateHover (juce::Point<float> p)
{
    if ((tag.flags & Tag::removable) == 0)
        return;
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // The cross reacts in a square at the right end, as wide as the chip's shorter side: in a 60 x
    // 18 chip, x from 42 up to but not including 60.
    const auto inside = w - juce::jmin (w, h) <= p.x && p.x < w && 0.0f <= p.y && p.y < h;
    if (inside != hovered)
    {
        hovered = inside;
        repaint();
    }
}

void TagBag::TagComponent::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}
void TagBag::TagComponent::mouseEnter (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

void TagBag::TagComponent::mouseExit (const juce::MouseEvent&)
{
    if (hovered)
    {
        hovered = false;
        repaint();
    }
}

void TagBag::TagComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled() || e.mouseWasDraggedSinceMouseDown())
        return;

    // A listener may clear the tags and so delete this chip during the call. The lambdas therefore
    // use only these local copies, never the chip's members.
    auto* bag = &owner;
    const auto text = tag.text;

    if ((tag.flags & Tag::addChip) != 0)
    {
        bag->listeners.call ([bag] (Listener& l) { l.addTagClicked (bag); });
        return;
    }

    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto inCross = (tag.flags & Tag::removable) != 0 && w - juce::jmin (w, h) <= e.position.x && e.position.x < w;

    if (inCross)
        bag->listeners.call ([bag, text] (Listener& l) { l.tagRemoveClicked (bag, text); });
    else
        bag->listeners.call ([bag, text] (Listener& l) { l.tagClicked (bag, text); });
}

void TagBag::TagComponent::paint (juce::Graphics& g)
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto w = getWidth(), h = getHeight();
    const auto selected = (tag.flags & Tag::selected) != 0;
    const auto removable = (tag.flags & Tag::removable) != 0;

    juce::Colour c;
    // Hover comes before selection, so a selected chip under the pointer on its cross is filled
    // red. A disabled chip never turns red.
    if (hovered && isEnabled())
        c = findColour (OrvaneLookAndFeel::redColourId);
    else if (selected)
        c = findColour (OrvaneLookAndFeel::accentColourId);
    else
        c = findColour (OrvaneLookAndFeel::controlTextColourId).withAlpha (static_cast<juce::uint8> (isEnabled() ? 0xff : 0x80));

    juce::Colour textColour = c;
    if (selected)
    {
        g.setColour (c);
        g.fillRect (getLocalBounds());
        textColour = findColour (OrvaneLookAndFeel::backgroundColourId);
    }
    else
    {
        g.setColour (c);
        g.drawRect (getLocalBounds().toFloat(), 1.0f);
    }

    g.setColour (textColour);
    g.setFont (getLookAndFeel().getAlertWindowFont().withHeight (14.0f * s));
    // Shifts the centred label left to make room for the cross: at scale 1 and height 18 it starts
    // at 5 - 9 = -4.
    const auto x0 = removable ? static_cast<int> (5.0f * s - static_cast<float> (h / 2)) : 0;
    g.drawText (getLabelText(), x0, 0, w, h, juce::Justification::centred, true);

    if (removable)
    {
        const auto u = std::floor (6.0f * s);
        const auto m = static_cast<float> (juce::jmin (w, h));
        const auto wf = static_cast<float> (w), hf = static_cast<float> (h);
        const auto left = wf - m + u;
        // In a 60 x 18 chip at scale 1 the cross spans x 48 to 54 and y 6 to 12. Where less than a
        // pixel would remain between the margins, that side shrinks to nothing instead of turning
        // inside out.
        const auto rightX = m - 2.0f * u < 1.0f ? left : wf - u;
        const auto bottomY = hf - 2.0f * u < 1.0f ? u : hf - u;
        juce::Path cross;
        cross.startNewSubPath (left, u);
        cross.lineTo (rightX, bottomY);
        cross.startNewSubPath (rightX, u);
        cross.lineTo (left, bottomY);
        WidgetDrawing::strokeThin (g, cross);
    }
}

TagBag::TagBag (OrvaneParameterFloat* scale, bool withAddChip) : uiScale (scale)
{
    viewport.setScrollBarThickness (4);
    viewport.setScrollBarsShown (true, false);
    // False leaves ownership with the bag: content is a member, and the viewport must not delete
    // it.
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);

    if (withAddChip)
    {
        // Kept apart from chips, so sorting, clearing and getNumChips pass over it; layoutWrapped
        // puts it last.
        addChip = std::make_unique<TagComponent> (*this, Tag { "+", Tag::enabled | Tag::addChip, 0x7fffffff, -1 }, uiScale);
        content.addAndMakeVisible (*addChip);
    }
}

TagBag::~TagBag()
{
    chips.clear();
    addChip.reset();
}

void TagBag::addTag (const Tag& tag, bool sortAndLayout)
{
    // A tag whose text is already present is dropped whole: the existing chip keeps its flags, key
    // and count.
    const auto exists = std::any_of (chips.begin(), chips.end(), [&] (TagComponent* c) { return c->getTag().text == tag.text; });

    if (! exists)
    {
        auto* chip = chips.add (std::make_unique<TagComponent> (*this, tag, uiScale));
        chip->setEnabled ((tag.flags & Tag::enabled) != 0);
        content.addAndMakeVisible (chip);
        if (sortAndLayout)
        {
            sortChips();
            layoutWrapped();
        }
    }

    // Runs in every case, so a false sortAndLayout skips the sort but not the layout.
    resized();
}

void TagBag::clearTags()
{
    chips.clear();
    resized();
}

void TagBag::sortChips()
{
    // Only the pointers change places; the array goes on owning the same chips.
    std::stable_sort (chips.begin(), chips.end(), [] (TagComponent* a, TagComponent* b) {
        const auto& ta = a->getTag();
        const auto& tb = b->getTag();
        if (ta.sortKey != tb.sortKey)
            return ta.sortKey > tb.sortKey;
        return ta.text.compare (tb.text) < 0;
    });
}

void TagBag::layoutWrapped()
{
    const auto s = WidgetDrawing::scaleOf (uiScale);
    const auto W = static_cast<float> (getWidth());
    const auto gap = 5.0f * s;
    const auto rowHeight = 18.0f * s;

    struct Item
    {
        TagComponent* chip;
        float width;
    };
    std::vector<std::vector<Item>> rows (1);
    auto rowUsed = [&gap] (const std::vector<Item>& row) {
        // Counts a gap after every item, the last included, so the result is where the next chip
        // would start.
        auto used = 0.0f;
        for (const auto& item : row)
            used += item.width + gap;
        return used;
    };
    auto justify = [&] (std::vector<Item>& row) {
        auto sum = 0.0f;
        for (const auto& item : row)
            sum += item.width;
        if (sum <= 0.0f)
            return;
        const auto n = static_cast<float> (row.size());
        // Stretches the chips, not the gaps, to fill the row: with W = 200 and a gap of 5, widths
        // 80 and 50 get the factor 195 / 130 = 1.5 and become 120 and 75.
        const auto factor = row.size() >= 2 ? (W - (n - 1.0f) * gap) / sum : W / sum;
        for (auto& item : row)
            item.width *= factor;
    };

    std::vector<TagComponent*> items (chips.begin(), chips.end());
    if (addChip != nullptr)
        items.push_back (addChip.get());

    for (auto* chip : items)
    {
        const auto used = rowUsed (rows.back());
        // A row less than half full offers all its remaining width; otherwise a chip gets at most
        // half the bag less a gap. With W = 200 and a gap of 5, used 65 allows 135, while used 0
        // or 120 allows 95.
        const auto limit = (used > 0.0f && used < W / 2.0f) ? W - used : W / 2.0f - gap;
        const auto width = juce::jmin (static_cast<float> (chip->getPreferredWidth()) * s, limit);
        // At used 120 a chip of 95 would reach 215 of 200, so it opens a new row. The test for
        // used above 0 keeps an empty row from being closed.
        if (used > 0.0f && used + width > W)
        {
            justify (rows.back());
            rows.emplace_back();
        }
        rows.back().push_back ({ chip, width });
    }

    auto y = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        auto& row = rows[r];
        if (row.empty())
            continue;
        auto x = 0.0f;
        // The last row was never justified, so it keeps its widths: 60 and 35 with one gap of 5 in
        // 200 start at x = 50.
        if (r + 1 == rows.size())
        {
            auto sum = 0.0f;
            for (const auto& item : row)
                sum += item.width;
            x = (W - (static_cast<float> (row.size() - 1) * gap + sum)) / 2.0f;
        }
        const auto round = [] (float v) { return static_cast<int> (std::nearbyint (v)); };
        for (auto& item : row)
        {
            // Both edges are rounded and subtracted, so rounding errors don't add up along the
            // row: x 10.4 and width 20.3 give edges 10 and 31, a width of 21.
            item.chip->setBounds (round (x), round (y), round (x + item.width) - round (x), round (y + rowHeight) - round (y));
            x += item.width + gap;
        }
        y += rowHeight + gap;
    }

    viewport.setBounds (getLocalBounds());
    // The height may exceed the viewport's, which is what makes it scroll.
    content.setBounds (0, 0, getWidth(), static_cast<int> (y));
}

void TagBag::resized()
{
    layoutWrapped();
}
