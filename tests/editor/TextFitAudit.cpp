#include "TextFitAudit.h"

#include <editor/displays/FreqLabelComponent.h>
#include <editor/displays/TickMeter.h>
#include <editor/displays/TimeAxisLabelComponent.h>
#include <editor/displays/XAxisLabelComponent.h>
#include <editor/displays/YAxisLabelComponent.h>
#include <gui/DrawnText.h>
#include <gui/LabelTextWidth.h>
#include <core/parameters/OrvaneParameterFloat.h>
#include <gui/OrvaneLabel.h>
#include <gui/OrvaneLabelButton.h>
#include <gui/OrvaneLabelSlider.h>
#include <gui/OrvaneSliderBase.h>
#include <gui/ValueTextFitter.h>
#include <gui/WidgetDrawing.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <functional>
#include <typeinfo>

namespace text_fit
{
namespace
{
// Rounding of glyph advances and of boxes to whole pixels.
constexpr float tolerance = 0.75f;
// The least space between two texts side by side: touching letters read as one word.
constexpr float minimumGap = 1.0f;
// The least space between a text's box and a switch beside it: letters a pixel from a
// switch's frame read as part of it.
constexpr float controlGap = 1.0f;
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
    placed.ownerIsLabel = dynamic_cast<const juce::Label*> (&owner) != nullptr;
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

/** Gives the text just collected for a slider's value label the value it stands for,
    and marks it dimmed where its slider draws at half strength. A value label blank
    for want of room is collected too, shown or hidden by its display (hidden: its
    slider is shown): a blank box is what a user then reads. */
void markValueLabel (juce::Label& label, std::vector<PlacedText>& out, size_t before, bool hiddenWhileBlank = false)
{
    auto* slider = dynamic_cast<ParameterSlider*> (label.getParentComponent());
    if (slider == nullptr)
        return;
    auto decimals = -1;
    auto active = true;
    if (auto* base = dynamic_cast<OrvaneSliderBase*> (slider); base != nullptr && &base->getValueLabel() == &label)
    {
        decimals = base->numDecimals;
        active = base->isActive();
    }
    else if (auto* box = dynamic_cast<OrvaneLabelSlider*> (slider); box != nullptr && &box->getValueLabel() == &label)
    {
        decimals = box->numDecimals;
        active = box->isActive();
    }
    if (decimals < 0)
        return;
    if (out.size() == before)
    {
        if (label.getText().trim().isNotEmpty() || ! (label.isShowing() || hiddenWhileBlank))
            return;
        PlacedText blank;
        blank.where = describe (label);
        blank.owner = &label;
        blank.ownerIsLabel = true;
        out.push_back (blank);
    }
    out.back().valueInFull =
        ValueTextFitter::valueText (slider->getParameter(), static_cast<float> (slider->getValue()), decimals, false);
    out.back().dimmed = ! active || ! WidgetDrawing::isShowingEnabled (label);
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
        if (auto* boxLabel = dynamic_cast<OrvaneComboBoxLabel*> (label))
            // Centred in the part of the face the chevron leaves, whatever justification the box asks for.
            add (out, c, root, label->getText(), font, boxLabel->getTextArea().toFloat(), juce::Justification::centred);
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
        markValueLabel (*label, out, before);
    }
    if (auto* drawing = dynamic_cast<DrawsTexts*> (&c))
        for (const auto& t : drawing->getDrawnTexts())
            add (out, c, root, t.text, t.font, t.area, t.justification);
    // A band box's display hides the value label it leaves blank.
    if (auto* box = dynamic_cast<OrvaneLabelSlider*> (&c); box != nullptr && box->isShowing())
        if (auto& value = box->getValueLabel(); ! value.isVisible() && value.getText().trim().isEmpty())
            markValueLabel (value, out, out.size(), true);
    // A tick meter draws its value labels itself and keeps them hidden.
    if (auto* meter = dynamic_cast<TickMeter*> (&c))
        for (const auto& column : meter->getColumns())
        {
            auto& label = *column.valueLabel;
            add (out, label, root, label.getText(), label.getDrawnFont(),
                 label.getBorderSize().subtractedFrom (label.getLocalBounds()).toFloat(), label.getJustificationType());
        }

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
        if (t.text.trim().isEmpty())
            continue;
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
            if (a.text.trim().isEmpty() || b.text.trim().isEmpty())
                continue;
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

namespace
{
/** The number at the start of text and the count of its decimals; false when the text
    does not start with one. */
bool readNumber (const juce::String& text, double& value, int& decimals)
{
    const auto t = text.trim();
    auto i = 0;
    if (t[i] == '-' || t[i] == '+')
        ++i;
    if (! juce::CharacterFunctions::isDigit (t[i]))
        return false;
    value = t.getDoubleValue();
    const auto number = t.initialSectionContainingOnly ("+-0123456789.");
    decimals = number.containsChar ('.') ? number.fromFirstOccurrenceOf (".", false, false).length() : 0;
    return true;
}

bool isAxis (const juce::Component* c)
{
    return dynamic_cast<const YAxisLabelComponent*> (c) != nullptr || dynamic_cast<const XAxisLabelComponent*> (c) != nullptr
           || dynamic_cast<const FreqLabelComponent*> (c) != nullptr
           || dynamic_cast<const TimeAxisLabelComponent*> (c) != nullptr;
}

bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
           || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

/** A control whose bounds are what it draws (a slider's bounds hold empty track ends,
    beside which its range texts stand by design). */
bool drawsItsBounds (const juce::Component& c)
{
    // A label button is a text that takes clicks (a title that toggles its group), laid
    // over or beside its group's texts on purpose; its own text is checked as a text.
    if (dynamic_cast<const OrvaneLabelButton*> (&c) != nullptr)
        return false;
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::ComboBox*> (&c) != nullptr;
}

void collectControls (juce::Component& c, juce::Component& root, std::vector<const juce::Component*>& out)
{
    if (! c.isVisible() || c.getAlpha() < 0.05f || c.getWidth() <= 0 || c.getHeight() <= 0 || c.isTransformed())
        return;
    if (isControl (c) && &c != &root)
    {
        if (drawsItsBounds (c))
            out.push_back (&c);
        return;
    }
    for (auto* child : c.getChildren())
        collectControls (*child, root, out);
}

/** The WCAG relative luminance of a colour. */
double luminance (juce::Colour c)
{
    const auto channel = [] (juce::uint8 v) {
        const auto s = static_cast<double> (v) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow ((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
}

double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}
} // namespace

juce::String valueMisread (const juce::String& shown, const juce::String& inFull)
{
    double full = 0.0;
    int fullDecimals = 0;
    if (! readNumber (inFull, full, fullDecimals))
        return {};
    const auto t = shown.trim();
    if (t.isEmpty())
        return "shows no value for " + inFull;
    if (t.containsChar ('k'))
    {
        // "1k2", "1.2k" and "12k": thousands, the last digit shown sets the precision.
        const auto digits = t.removeCharacters ("-+");
        // A unit after the mark ("2kHz") is no digit of the value.
        const auto afterK = digits.fromFirstOccurrenceOf ("k", false, false).initialSectionContainingOnly ("0123456789");
        const auto beforeK = digits.upToFirstOccurrenceOf ("k", false, false);
        const auto asNumber = afterK.isNotEmpty() ? beforeK + "." + afterK : beforeK;
        const auto places = asNumber.containsChar ('.') ? asNumber.fromFirstOccurrenceOf (".", false, false).length() : 0;
        const auto value = asNumber.getDoubleValue() * 1000.0;
        const auto step = 1000.0 * std::pow (10.0, -places);
        if (std::abs (value - std::abs (full)) > 0.5 * step + 1.0e-6 * std::abs (full) || (full < 0.0) != t.startsWithChar ('-'))
            return "reads " + juce::String (t.startsWithChar ('-') ? -value : value) + " for " + inFull;
        return {};
    }
    double value = 0.0;
    int decimals = 0;
    if (! readNumber (t, value, decimals))
        return "shows \"" + t + "\" for " + inFull;
    if (fullDecimals > 0 && decimals == 0)
        return "shows a whole number for " + inFull;
    if (std::abs (value - full) > 0.5 * std::pow (10.0, -decimals) + 1.0e-6 * std::abs (full))
        return "reads " + t + " for " + inFull;
    return {};
}

std::vector<juce::String> readingFaultsIn (const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    std::map<const juce::Component*, std::map<float, juce::StringArray>> heightsByAxis;
    for (const auto& t : texts)
    {
        if (t.valueInFull.isNotEmpty())
            if (const auto misread = valueMisread (t.text, t.valueInFull); misread.isNotEmpty())
                faults.push_back ("the value box " + quoted (t) + " " + misread);
        if (t.owner != nullptr && isAxis (t.owner->getParentComponent()) && t.text.trim().isNotEmpty())
            heightsByAxis[t.owner->getParentComponent()][std::round (t.fontHeight * 2.0f) / 2.0f].add (t.text);
    }
    for (const auto& [axis, heights] : heightsByAxis)
        if (heights.size() > 1)
        {
            juce::StringArray parts;
            for (const auto& [height, marks] : heights)
                parts.add (juce::String (height, 1) + " px: " + marks.joinIntoString (" "));
            faults.push_back ("the axis " + describe (*axis) + " mixes font heights (" + parts.joinIntoString ("; ") + ")");
        }
    return faults;
}

std::vector<juce::String> uncaptionedMeterValuesIn (const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    for (const auto& value : texts)
    {
        if (value.text.trim().isEmpty() || value.owner == nullptr)
            continue;
        const auto* meter = dynamic_cast<const TickMeter*> (value.owner->getParentComponent());
        if (meter == nullptr)
            continue;
        const auto& columns = meter->getColumns();
        const auto column = std::find_if (columns.begin(), columns.end(),
                                          [&] (const TickMeter::Column& c) { return c.valueLabel.get() == value.owner; });
        if (column == columns.end())
            continue;
        const auto namesIt = [&] (const PlacedText& caption) {
            double number = 0.0;
            int decimals = 0;
            if (caption.owner != meter || caption.text.trim().isEmpty() || readNumber (caption.text, number, decimals))
                return false;
            if (column->gainReduction)
                return caption.ink.getHorizontalRange().getIntersectionWith (value.box.getHorizontalRange()).getLength()
                       > 0.5f * caption.ink.getWidth();
            return caption.ink.getVerticalRange().getIntersectionWith (value.ink.getVerticalRange()).getLength()
                   > 0.5f * juce::jmin (caption.ink.getHeight(), value.ink.getHeight());
        };
        if (std::none_of (texts.begin(), texts.end(), namesIt))
            faults.push_back (quoted (value) + " is a " + (column->gainReduction ? "gain-reduction" : "level") + " value of "
                              + describe (*meter) + " with no caption naming it");
    }
    return faults;
}

juce::Image pictureWithoutLabels (juce::Component& root, const std::vector<PlacedText>& texts)
{
    std::vector<std::pair<juce::Component*, float>> hidden;
    for (const auto& t : texts)
        if (t.ownerIsLabel && t.owner != nullptr
            && std::none_of (hidden.begin(), hidden.end(), [&] (const auto& h) { return h.first == t.owner; }))
            hidden.emplace_back (const_cast<juce::Component*> (t.owner), t.owner->getAlpha());
    for (auto& [label, alpha] : hidden)
        label->setAlpha (0.0f);
    auto picture = root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f);
    for (auto& [label, alpha] : hidden)
        label->setAlpha (alpha);
    return picture;
}

std::vector<juce::String> contrastFaultsIn (const std::vector<PlacedText>& texts, const juce::Image& image,
                                            const juce::Image& withoutLabels)
{
    std::vector<juce::String> faults;
    const auto bounds = image.getBounds();
    for (const auto& t : texts)
    {
        if (t.text.trim().isEmpty() || t.dimmed)
            continue;
        const auto area = t.ink.getIntersection (t.shown).getSmallestIntegerContainer().getIntersection (bounds);
        if (area.getWidth() < 2 || area.getHeight() < 2)
            continue;
        // Where the page without its labels shows the area too, each pixel of a label's
        // letters is judged against what is drawn under that very pixel.
        auto best = 1.0;
        auto background = juce::Colour();
        auto labelGone = false;
        // A tick meter draws its hidden value labels itself: those are a widget's texts.
        if (t.ownerIsLabel && t.owner->isVisible() && withoutLabels.getBounds() == bounds)
        {
            // A label fills its own background first (clear on most).
            const auto fill = dynamic_cast<const juce::Label*> (t.owner)->findColour (juce::Label::backgroundColourId);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    const auto shown = image.getPixelAt (x, y).withAlpha (1.0f);
                    const auto bare = withoutLabels.getPixelAt (x, y).withAlpha (1.0f);
                    labelGone = labelGone || shown != bare;
                    const auto behind = bare.overlaidWith (fill);
                    if (const auto c = contrast (shown, behind); c > best || background.isTransparent())
                    {
                        best = juce::jmax (best, c);
                        background = behind;
                    }
                }
        }
        if (! labelGone)
        {
            // A text a widget draws itself: the most common colour of the middle of its
            // line, with the pixel just left and right of its letters, is its background.
            // Not the whole line's: at the smallest scales a face's frame runs along the
            // top and bottom of a short text's line and can cover more of it than the face
            // between the letters. The pixels beside the letters count because narrowed
            // letters can fill their whole line, every pixel of it a different blend of
            // ink and background, none of them the background itself.
            const auto colourCounts = [&] (juce::Rectangle<int> region) {
                std::map<juce::uint32, int> counts;
                for (int y = region.getY(); y < region.getBottom(); ++y)
                    for (int x = region.getX(); x < region.getRight(); ++x)
                        ++counts[image.getPixelAt (x, y).getARGB() | 0xff000000u];
                return counts;
            };
            const auto counts = colourCounts (area);
            const auto visible = t.shown.getSmallestIntegerContainer().getIntersection (bounds);
            auto middle = colourCounts (area.reduced (0, area.getHeight() / 4).expanded (1, 0).getIntersection (visible));
            if (middle.empty())
                middle = counts;
            auto mostCommon = middle.begin()->first;
            for (const auto& [argb, count] : middle)
                if (count > middle[mostCommon])
                    mostCommon = argb;
            background = juce::Colour (mostCommon);
            best = 1.0;
            for (const auto& [argb, count] : counts)
                best = juce::jmax (best, contrast (juce::Colour (argb), background));
        }
        const auto needed = t.fontHeight <= 14.0f ? 4.5 : 3.0;
        if (best < needed)
            faults.push_back (quoted (t) + " stands out " + juce::String (best, 2) + " : 1 from its background "
                              + background.toDisplayString (false) + " (" + juce::String (t.fontHeight, 1) + " px; needs "
                              + juce::String (needed, 1) + " : 1)");
    }
    return faults;
}

std::vector<juce::String> controlOverlapsIn (const std::vector<PlacedText>& texts, juce::Component& root)
{
    std::vector<const juce::Component*> controls;
    collectControls (root, root, controls);
    std::vector<juce::String> faults;
    for (const auto& t : texts)
    {
        // A control's own text (a button's) lies inside the control: buttons side by
        // side are laid out as a row, not a caption beside a switch.
        if (t.text.trim().isEmpty() || t.owner == nullptr || isControl (*t.owner))
            continue;
        for (const auto* control : controls)
        {
            if (control == t.owner || control->isParentOf (t.owner) || t.owner->isParentOf (control))
                continue;
            const auto area = visibleArea (*control, root);
            const auto overlap = area.getIntersection (t.ink);
            if (overlap.getWidth() > 1.0f && overlap.getHeight() > 1.0f)
                faults.push_back (quoted (t) + " is drawn over the control " + describe (*control) + " by "
                                  + juce::String (overlap.getWidth(), 1) + " x " + juce::String (overlap.getHeight(), 1) + " px");
            else if (! area.isEmpty() && area.expanded (controlGap).intersects (t.ink))
                faults.push_back (quoted (t) + " touches the control " + describe (*control));
        }
    }
    return faults;
}

std::vector<juce::String> valuesOverTheirFramesIn (const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    for (const auto& t : texts)
    {
        if (t.text.trim().isEmpty() || t.owner == nullptr)
            continue;
        auto* label = dynamic_cast<OrvaneLabel*> (const_cast<juce::Component*> (t.owner));
        auto* slider = label != nullptr ? dynamic_cast<OrvaneSliderBase*> (label->getParentComponent()) : nullptr;
        if (slider == nullptr || &slider->getValueLabel() != label)
            continue;
        const auto frame = slider->getValueFrameInterior();
        if (frame.isEmpty())
            continue;
        // The letters' own outlines, laid out as the label draws them: the font's box
        // holds space above and below the digits that no stroke reaches.
        juce::GlyphArrangement glyphs;
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds()).toFloat();
        const auto font = label->getDrawnFont();
        glyphs.addFittedText (
            font, label->getText(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), label->getJustificationType(),
            juce::jmax (1, static_cast<int> (area.getHeight() / font.getHeight())), label->getMinimumHorizontalScale());
        juce::Path outlines;
        glyphs.createPath (outlines);
        const auto letters = outlines.getBounds() + label->getPosition().toFloat();
        if (letters.isEmpty() || frame.expanded (0.01f).contains (letters))
            continue;
        faults.push_back (quoted (t) + " reaches onto the frame of its slider " + describe (*slider) + ": letters at "
                          + letters.toString() + ", inside of the frame " + frame.toString());
    }
    return faults;
}

namespace
{
/** The pixels of a w x h picture that draw paints at least a quarter. */
std::vector<juce::Point<int>> coveredPixels (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image mask (juce::Image::SingleChannel, w, h, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        draw (g);
    }
    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
    std::vector<juce::Point<int>> covered;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (*pixels.getPixelPointer (x, y) >= 64)
                covered.emplace_back (x, y);
    return covered;
}
} // namespace

std::vector<juce::String> textsOnTheirOwnFramesIn (const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    std::vector<const juce::Component*> seen;
    for (const auto& t : texts)
    {
        if (t.owner == nullptr || t.ownerIsLabel || std::find (seen.begin(), seen.end(), t.owner) != seen.end())
            continue;
        seen.push_back (t.owner);
        auto* owner = const_cast<juce::Component*> (t.owner);
        auto* drawing = dynamic_cast<DrawsTexts*> (owner);
        if (drawing == nullptr)
            continue;
        const auto frameArea = drawing->getDrawnFrame();
        const auto w = owner->getWidth(), h = owner->getHeight();
        if (frameArea.isEmpty() || w <= 0 || h <= 0)
            continue;
        const auto frame = coveredPixels (w, h, [&] (juce::Graphics& g) { g.fillPath (frameArea); });
        for (const auto& drawn : drawing->getDrawnTexts())
        {
            const auto letters = coveredPixels (w, h, [&] (juce::Graphics& g) {
                g.setFont (drawn.font);
                g.drawText (drawn.text, drawn.area, drawn.justification, true);
            });
            std::vector<bool> isFrame (static_cast<size_t> (w * h), false);
            for (const auto& f : frame)
                isFrame[static_cast<size_t> (f.y * w + f.x)] = true;
            const auto frameAt = [&] (int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h && isFrame[static_cast<size_t> (y * w + x)];
            };
            // The pixels left blank between a letter and the frame: -1 where they overlap,
            // 0 where they touch (a side or a corner), 1 or more elsewhere.
            auto clear = 1;
            juce::Rectangle<int> inkBounds;
            for (const auto& l : letters)
            {
                inkBounds = inkBounds.isEmpty() ? juce::Rectangle<int> (l.x, l.y, 1, 1) : inkBounds.getUnion ({ l.x, l.y, 1, 1 });
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (frameAt (l.x + dx, l.y + dy))
                            clear = std::min (clear, dx == 0 && dy == 0 ? -1 : 0);
            }
            if (letters.empty() || clear >= 1)
                continue;
            faults.push_back ("\"" + drawn.text.replace ("\n", " / ") + "\" (" + describe (*owner) + ") has its letters "
                              + (clear < 0 ? juce::String ("over") : juce::String (clear) + " px from")
                              + " its own frame (needs 1 px clear): letters in " + inkBounds.toString() + " of a "
                              + juce::String (w) + " x " + juce::String (h) + " px control");
        }
    }
    return faults;
}

namespace
{
bool isFrequencyValueBox (const juce::Component& c)
{
    const auto* slider = dynamic_cast<const ParameterSlider*> (c.getParentComponent());
    if (slider == nullptr || slider->getParameter().getLabel() != "Hz")
        return false;
    if (auto* base = dynamic_cast<const OrvaneSliderBase*> (slider))
        return &const_cast<OrvaneSliderBase*> (base)->getValueLabel() == &c;
    if (auto* box = dynamic_cast<const OrvaneLabelSlider*> (slider))
        return &const_cast<OrvaneLabelSlider*> (box)->getValueLabel() == &c;
    return false;
}
} // namespace

void noteFrequencyWriting (const std::vector<PlacedText>& texts, const juce::String& where, FrequencyWriting& writing)
{
    for (const auto& t : texts)
    {
        const auto text = t.text.trim();
        if (text.isEmpty() || t.owner == nullptr)
            continue;
        const auto* parent = t.owner->getParentComponent();
        const auto inRow = dynamic_cast<const FreqLabelComponent*> (parent) != nullptr;
        const auto onAxis = dynamic_cast<const XAxisLabelComponent*> (parent) != nullptr && text.endsWith ("Hz");
        if (! inRow && ! onAxis && ! isFrequencyValueBox (*t.owner))
            continue;
        const auto example = "\"" + text + "\" (" + where + ")";
        if (inRow)
            writing.rowHeights.emplace (std::round (t.fontHeight * 2.0f) / 2.0f, example);
        double value = 0.0;
        int decimals = 0;
        if (text.containsChar ('k'))
            writing.thousandsForms.emplace ("k", example);
        else if (readNumber (text, value, decimals) && std::abs (value) >= 1000.0)
            writing.thousandsForms.emplace ("digits", example);
    }
}

std::vector<juce::String> frequencyWritingFaults (const FrequencyWriting& writing)
{
    std::vector<juce::String> faults;
    if (writing.thousandsForms.size() > 1)
    {
        juce::StringArray forms;
        for (const auto& [form, example] : writing.thousandsForms)
            forms.add (form + " as " + example);
        faults.push_back ("thousands of hertz written in more than one way: " + forms.joinIntoString ("; "));
    }
    if (writing.rowHeights.size() > 1)
    {
        juce::StringArray heights;
        for (const auto& [height, example] : writing.rowHeights)
            heights.add (juce::String (height, 1) + " px as " + example);
        faults.push_back ("band-frequency rows in more than one font height: " + heights.joinIntoString ("; "));
    }
    return faults;
}

std::vector<juce::String> captionsMissing (const std::vector<PlacedText>& before, const std::vector<PlacedText>& texts)
{
    std::vector<juce::String> faults;
    for (const auto& b : before)
    {
        if (b.text.trim().isEmpty() || b.owner == nullptr)
            continue;
        const auto isLabel = b.ownerIsLabel;
        const auto stillShown = std::any_of (texts.begin(), texts.end(), [&] (const PlacedText& t) {
            return t.owner == b.owner && t.text.trim().isNotEmpty() && (isLabel || t.text == b.text);
        });
        if (! stillShown)
            faults.push_back (quoted (b) + " is shown at the design scale but not after this resize");
    }
    return faults;
}
} // namespace text_fit
