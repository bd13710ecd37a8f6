#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

/** Finds the texts of a shown component tree that do not fit their boxes or are drawn
    over each other, from the fonts the widgets draw with (the look-and-feel's label
    font, or the fonts a DrawsTexts widget reports), without reading pixels. */
namespace text_fit
{
struct PlacedText
{
    juce::String text;
    /** The owning component's class and name, for messages. */
    juce::String where;
    /** The area the text may use and the part its letters cover, in root coordinates. */
    juce::Rectangle<float> box, ink;
    /** The part of the root that the owner's parents leave visible. */
    juce::Rectangle<float> shown;
    float neededWidth = 0.0f;
    float fontHeight = 0.0f;
    /** The height the text's scale asks for (its base height times the UI scale, as far
        as its box holds it); 0 where the owner does not follow the scale. */
    float scaledHeight = 0.0f;
    const juce::Component* owner = nullptr;
    /** Whether the owner is a label (kept, as the owner may be gone by a later check). */
    bool ownerIsLabel = false;
    /** For a slider's value label: its value as its parameter prints it to the slider's
        decimals, without unit (empty for any other text). */
    juce::String valueInFull;
    /** Drawn at half strength (an inactive control), where a dim text is its meaning. */
    bool dimmed = false;
};

/** Every non-empty text shown under root (labels, and widgets that draw their own),
    leaving out those hidden behind an opaque component in front of them. */
std::vector<PlacedText> collect (juce::Component& root);

/** A message for each text wider than its box or cut by a parent, drawn much smaller
    than its scale asks (squeezed into a box laid out for another scale), and for each
    pair of texts whose letters overlap. */
std::vector<juce::String> faultsIn (const std::vector<PlacedText>& texts);

/** Why a value box showing shown misreads the value whose full text is inFull (the
    parameter's own text to the slider's decimals), or empty where it reads right: a
    blank box, a whole number for a value printed with decimals, or a shortened form
    ("5.4", "1k1", "12k") further from the value than half its own last digit. A full
    text that is no number ("OFF") is not checked. Pure. */
juce::String valueMisread (const juce::String& shown, const juce::String& inFull);

/** A message for each value label of texts that misreads its value (valueMisread), and
    for each axis (a component that draws a row of marks) whose marks are drawn in more
    than one font height. */
std::vector<juce::String> readingFaultsIn (const std::vector<PlacedText>& texts);

/** A message for each value a tick meter shows without a caption naming it: a level
    value needs one on its own row ("Peak", "RMS"), a gain-reduction value one in its
    own column, as a row's caption names the levels beside it, not the reduction. */
std::vector<juce::String> uncaptionedMeterValuesIn (const std::vector<PlacedText>& texts);

/** A picture of root at its own size with the labels among texts left out: what is
    drawn under their letters. The labels are shown again before it returns. Message
    thread. */
juce::Image pictureWithoutLabels (juce::Component& root, const std::vector<PlacedText>& texts);

/** A message for each text whose letters, as drawn in image (a picture of root at its
    own size), stand out from the colour behind them by less than 4.5 : 1 (3 : 1 for
    texts above 14 px). A label's pixels are each judged against the same pixel of
    withoutLabels (pictureWithoutLabels of the same root): the background is what is
    drawn there, a thumb, a panel or a bar as much as the page. A text a widget draws
    itself is judged against the most common colour of the middle of its line and of
    the pixel just beside its letters on either side, its ink being the pixel that
    differs most from it. Dimmed texts are left out. */
std::vector<juce::String> contrastFaultsIn (const std::vector<PlacedText>& texts, const juce::Image& image,
                                            const juce::Image& withoutLabels);

/** A message for each text (not a control's own) whose letters overlap, or come closer
    than a pixel to, a control whose bounds are its face (a switch or combo box; not a
    slider, whose track ends are empty, nor a text that takes clicks) and that is not
    inside or around the text's owner: a caption touching a switch reads as its label. */
std::vector<juce::String> controlOverlapsIn (const std::vector<PlacedText>& texts, juce::Component& root);

/** A message for each slider value whose letters, as its label lays them out, reach onto
    the frame the slider draws around its value (its thumb's brackets): a text over a
    control's strokes is read as neither. */
std::vector<juce::String> valuesOverTheirFramesIn (const std::vector<PlacedText>& texts);

/** A message for each text a control draws itself (a button's) whose letters, drawn as
    the control draws them, come closer than a pixel to the frame it draws around them
    (DrawsTexts::getDrawnFrame: its brackets or outline) or cross it, each pixel counted
    from a quarter covered: letters on a frame's line read as part of it. Message thread. */
std::vector<juce::String> textsOnTheirOwnFramesIn (const std::vector<PlacedText>& texts);

/** How the pages of one product write frequencies at one scale: each way of writing
    thousands seen ("digits" as in "1107" or "1000 Hz", "k" as in "1k1", "11k" or
    "10 kHz"), and each font height of the band-frequency rows, each with an example. */
struct FrequencyWriting
{
    std::map<juce::String, juce::String> thousandsForms;
    std::map<float, juce::String> rowHeights;
};

/** Adds the frequency texts of texts (a view seen at where) to writing: the band rows'
    labels, the frequency axes' marks (those ending in "Hz") and the value boxes of
    parameters in Hz. */
void noteFrequencyWriting (const std::vector<PlacedText>& texts, const juce::String& where, FrequencyWriting& writing);

/** A message where one product's pages write thousands of hertz in more than one way,
    or draw their band-frequency rows in more than one font height. */
std::vector<juce::String> frequencyWritingFaults (const FrequencyWriting& writing);

/** A message for each text of before (the same editor at its design scale) that texts
    (after a resize) no longer show: a label by its component, a text a widget draws
    itself by its component and text. */
std::vector<juce::String> captionsMissing (const std::vector<PlacedText>& before, const std::vector<PlacedText>& texts);
} // namespace text_fit
