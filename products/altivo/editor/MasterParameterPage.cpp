/*
 * Builds the master page's controls on their processor parameters, gives them captions and
 * tooltips, follows the band count and lays everything out. The constructor dresses controls that
 * its initializer list has already bound. resized() gathers the page size, UI scale, selector
 * edges and measured text widths into one MasterPageLayout::Input, then hands the resulting
 * rectangles to the children. The band count arrives by two paths that meet in BandCountFollower:
 * comboBoxChanged() marks a choice made in the box, and the timer tick calls updateBandCount()
 * when the parameter differs from the count shown. selectorEdges is read only during layout, so it
 * has to be set beforehand.
 */
#include "MasterParameterPage.h"

#include "MasterPageLayout.h"

#include "AltivoProcessor.h"

#include <gui/ComponentIds.h>
#include <gui/LabelTextWidth.h>
#include <gui/OrvaneLookAndFeel.h>
#include <gui/WidgetDrawing.h>

namespace
{
// Filled by position from braced lists, so the field order is part of every call: bottom comes
// before top, as in "0dB", "12dB", and swapping two texts would still compile. The pointers are
// not owned; the callers here pass string literals.
struct VerticalGroupText
{
    const char* title;
    const char* bottom;
    const char* top;
    const char* onOffTooltip; // null: the group has no switch
    const char* sliderTooltip;
    int decimals; // negative: the slider's own default
};

// The title fields are set before rebuildTitleLabels(), which takes no arguments and so can only
// find them in the group.
void describe (VerticalSliderMacroComponent& group, const VerticalGroupText& text)
{
    group.titleText = text.title;
    group.titleLines = 2;
    group.rebuildTitleLabels();
    group.bottomLabel.setText (text.bottom, juce::dontSendNotification);
    group.topLabel.setText (text.top, juce::dontSendNotification);
    // Two separate conditions: the group may have no switch to return, and the text may have no
    // tooltip for one, as with SPEED and CEILING.
    if (auto* onOff = group.getOnOffButton(); onOff != nullptr && text.onOffTooltip != nullptr)
        onOff->setTooltip (text.onOffTooltip);
    group.getSlider().setTooltip (text.sliderTooltip);
    // Zero is a real setting, so the test is >= 0: TRANSIENT EMPHASIS passes 0 and gets whole
    // numbers, while SPEED passes -1 and keeps the slider's own format. The label is refreshed
    // afterwards because numDecimals is a plain field and assigning it redraws nothing.
    if (text.decimals >= 0)
    {
        group.getSlider().numDecimals = text.decimals;
        group.getSlider().updateValueLabel();
    }
}

// The knob counterpart has no optional parts: the switch is a direct member, so its tooltip is set
// without a check, and decimals is written as it comes, with no negative value meaning "keep the
// default".
void describe (MiniLabelKnobMacroComponent& group, const char* title, const char* onOffTooltip, const char* knobTooltip,
               int decimals)
{
    group.titleText = title;
    group.titleLines = 2;
    group.rebuildTitleLabels();
    group.onOffButton.setTooltip (onOffTooltip);
    group.knob.setTooltip (knobTooltip);
    group.knob.numDecimals = decimals;
    group.knob.updateValueLabel();
}

// withTypefaceStyle() returns an altered copy of the label's current font, so the height and
// typeface carry over and only the style changes.
void makeBoldHeading (OrvaneLabel& heading)
{
    heading.setFont (heading.getFont().withTypefaceStyle ("Bold"));
    heading.setJustificationType (juce::Justification::centred);
}
} // namespace

// Members are constructed in the order the header declares them, whatever the order written here.
// Groups with a switch pass true and their active parameter; speed and ceiling pass false and
// null, which matches the null switch tooltip in their texts. The control parameters are
// dereferenced here, so the processor must have created them before the page is built.
MasterParameterPage::MasterParameterPage (AltivoProcessor& p, ManagedTimerSource* timers)
    : ManagedTimer (timers), processor (p), bandCount (p), bandCountBox (*p.numFiltersParameter, timers),
      truePeakButton (*p.truePeakParameter, timers, p.uiScaleParameter),
      limiterGainGroup (*p.gainParameter, timers, true, p.gainActiveParameter, false, p.uiScaleParameter),
      speedGroup (*p.speedParameter, timers, false, nullptr, true, p.uiScaleParameter),
      transientEmphasisGroup (*p.transientEmphasisParameter, timers, true, p.transientEmphasisActiveParameter, false,
                              p.uiScaleParameter),
      ceilingGroup (*p.ceilingParameter, timers, false, nullptr, false, p.uiScaleParameter),
      adaptiveGainGroup (*p.adaptiveGainParameter, timers, *p.adaptiveGainActiveParameter, p.uiScaleParameter),
      adaptiveSpeedGroup (*p.adaptiveSpeedParameter, timers, *p.adaptiveSpeedActiveParameter, p.uiScaleParameter),
      adaptiveTransientGroup (*p.adaptiveTransientParameter, timers, *p.adaptiveTransientActiveParameter, p.uiScaleParameter),
      driveGroup (*p.clipperDriveParameter, timers, true, p.clipperDriveActiveParameter, false, p.uiScaleParameter),
      clipperShapeGroup (*p.clipperShapeParameter, timers, *p.clipperShapeActiveParameter, p.uiScaleParameter),
      limiterHeading ({}, "LIMITER", p.uiScaleParameter), transientHeading ({}, "TRANSIENT EMPHASIS", p.uiScaleParameter),
      clipperHeading ({}, "SPECTRAL CLIPPER", p.uiScaleParameter)
{
    // A starting choice only: lookAndFeelChanged() replaces it when the page finds itself under an
    // OrvaneLookAndFeel. The box stores no copy, so the destructor detaches it again.
    bandCountBox.setLookAndFeel (&ownValueLookAndFeel);
    bandCountBox.addListener (this);
    bandCountBox.setTooltip ("Number of Filters (using fewer filters reduces processing)");
    addAndMakeVisible (bandCountBox);

    truePeakButton.setName ("True Peak");
    truePeakButton.setButtonText ("TRUE PEAK");
    truePeakButton.setTooltip ("Enables True Peak Limiting");
    // The caption has to fit the switch's 60 units beside the heading.
    truePeakButton.baseFontHeight = 10.0f;
    addAndMakeVisible (truePeakButton);

    describe (limiterGainGroup,
              { "LIMITER GAIN", "0dB", "12dB", "Activates the Limiter Gain (shift-click to compensate output level)",
                "Amount of Gain Being Requested by the Altivo Engine (shift-drag to compensate output level)", 1 });
    describe (speedGroup, { "SPEED", "Slow", "Fast", nullptr, "Relative Speed of Level Detector", -1 });
    describe (transientEmphasisGroup,
              { "TRANSIENT EMPHASIS", "Clean", "Emphasized", "Activates Transient Emphasis Engine",
                "Allows Some Transient Signal through to Clipper, More Pronounced with Longer Attack Time", 0 });
    describe (ceilingGroup, { "CEILING", "-12dB", "0dB", nullptr, "Sets Maximum Output Level", 1 });
    describe (adaptiveGainGroup, "ADAPTIVE GAIN", "Activates Adaptive Gain Control, May Increase Processing Load",
              "Allows the Gain Reduction in Each Band to Vary for a Potentially Louder Output, May Affect Tonal Balance", 1);
    describe (adaptiveSpeedGroup, "ADAPTIVE SPEED", "Activates the Adaptive Speed Algorithm",
              "Allows Each Band to Adapt its Attack and Release Time for a Less Compressed Sound", 0);
    describe (adaptiveTransientGroup, "ADAPTIVE TRANSIENT", "Activates the Adaptive Transient Emphasis Algorithm",
              "Narrowness of Frequency Band in which Transient is Adapted", 0);
    describe (driveGroup,
              { "DRIVE", "0dB", "12dB", "Activates the Spectral Clipper Drive (shift-click to compensate output level)",
                "Gain for Spectral Clipper (shift-drag to compensate output level)", 1 });
    describe (clipperShapeGroup, "CLIPPER SHAPE", "Activates the Soft Clipping Algorithm", "Morphs from Soft to Hard Clipping",
              0);
    // The list type is spelled out because the groups belong to two different classes, and a plain
    // braced list of their addresses would have no common type to deduce.
    for (juce::Component* group : std::initializer_list<juce::Component*> {
             &limiterGainGroup, &speedGroup, &transientEmphasisGroup, &ceilingGroup, &adaptiveGainGroup, &adaptiveSpeedGroup,
             &adaptiveTransientGroup, &driveGroup, &clipperShapeGroup })
        addAndMakeVisible (group);

    for (auto* heading : { &limiterHeading, &transientHeading, &clipperHeading })
    {
        makeBoldHeading (*heading);
        addAndMakeVisible (heading);
    }

    // Added after the controls, so JUCE places these lines in front of them where they overlap.
    for (auto& column : decorations)
    {
        column.selectorBracket.kind = 0;
        column.connector.kind = 3;
        column.frameTop.kind = 1;
        column.frameBottom.kind = 0;
        for (auto* bracket : { &column.selectorBracket, &column.connector, &column.frameTop, &column.frameBottom })
            bracket->colourMix = 0.5f;
        // Set apart from the loop above because the heading line is a VerticalLine, not a Bracket;
        // keep its value equal to theirs if the columns are to stay uniform.
        column.headingLine.colourMix = 0.5f;
        for (juce::Component* part : std::initializer_list<juce::Component*> {
                 &column.selectorBracket, &column.connector, &column.headingLine, &column.frameTop, &column.frameBottom })
            addAndMakeVisible (part);
    }

    setComponentIds ({ { bandCountBox, "bandCountBox" },
                       { truePeakButton, "truePeakButton" },
                       { limiterGainGroup, "limiterGainGroup" },
                       { speedGroup, "speedGroup" },
                       { transientEmphasisGroup, "transientEmphasisGroup" },
                       { ceilingGroup, "ceilingGroup" },
                       { adaptiveGainGroup, "adaptiveGainGroup" },
                       { adaptiveSpeedGroup, "adaptiveSpeedGroup" },
                       { adaptiveTransientGroup, "adaptiveTransientGroup" },
                       { driveGroup, "driveGroup" },
                       { clipperShapeGroup, "clipperShapeGroup" } });
}

// Runs before any member is destroyed, so the box can no longer notify this page, or use a
// look-and-feel it only borrowed, while the members are torn down.
MasterParameterPage::~MasterParameterPage()
{
    bandCountBox.removeListener (this);
    bandCountBox.setLookAndFeel (nullptr);
}

const juce::Component& MasterParameterPage::getGroup (Group group) const noexcept
{
    // There is no default case, so compilers that check enum switches can point out a Group added
    // without a component here.
    switch (group)
    {
    case Group::limiterGain:
        return limiterGainGroup;
    case Group::speed:
        return speedGroup;
    case Group::transientEmphasis:
        return transientEmphasisGroup;
    case Group::ceiling:
        return ceilingGroup;
    case Group::adaptiveGain:
        return adaptiveGainGroup;
    case Group::adaptiveSpeed:
        return adaptiveSpeedGroup;
    case Group::adaptiveTransient:
        return adaptiveTransientGroup;
    case Group::drive:
        return driveGroup;
    case Group::clipperShape:
        return clipperShapeGroup;
    }
    // Reached only with a value outside the enum. A reference has to be returned, so release
    // builds fall back to the limiter gain group.
    jassertfalse;
    return limiterGainGroup;
}

bool MasterParameterPage::isGainOrDriveControl (const juce::Component* c) noexcept
{
    // The null test must come first: getOnOffButton() returns a pointer, and a null c would
    // compare equal to a missing switch. Matching is by address, so a child inside the slider or
    // switch does not count; callers pass the control itself.
    return c != nullptr
           && (c == &limiterGainGroup.getSlider() || c == limiterGainGroup.getOnOffButton() || c == &driveGroup.getSlider()
               || c == driveGroup.getOnOffButton());
}

float MasterParameterPage::uiScale() const noexcept
{
    return WidgetDrawing::scaleOf (processor.uiScaleParameter);
}

void MasterParameterPage::updateBandCount (int n)
{
    // When the follower does not accept the count, the adaptive groups keep their present state
    // too.
    if (! bandCount.update (n))
        return;
    // With n = 1 there is no second band to differ from, so the three groups go inactive; n = 2
    // makes them active again.
    for (auto* group : { &adaptiveGainGroup, &adaptiveSpeedGroup, &adaptiveTransientGroup })
        group->setActive (n > 1);
}

void MasterParameterPage::managedTimerCallback()
{
    // The parameter's index starts at zero: index 0 is one band and index 25 is 26. Comparing with
    // the shown count keeps ticks without a change cheap.
    const auto n = processor.numFiltersParameter->getIndex() + 1;
    if (n != bandCount.getShownBandCount())
        updateBandCount (n);
}

void MasterParameterPage::comboBoxChanged (juce::ComboBox* box)
{
    // Only leaves a mark. The new count itself is taken over through updateBandCount(), where the
    // follower can tell a choice made here from one by the host or a preset.
    if (box == &bandCountBox)
        bandCount.markChosenByUser();
}

void MasterParameterPage::lookAndFeelChanged()
{
    // getLookAndFeel() also searches the parents, so this finds a look-and-feel set on the editor
    // as well as one set on the page.
    if (auto* orvane = dynamic_cast<OrvaneLookAndFeel*> (&getLookAndFeel()))
    {
        bandCountBox.setLookAndFeel (&orvane->getValueLookAndFeel());
        return;
    }
    // Under another look-and-feel the box keeps the page's colours.
    for (const auto id : { juce::ComboBox::arrowColourId, juce::ComboBox::backgroundColourId, juce::ComboBox::buttonColourId,
                           juce::ComboBox::outlineColourId, juce::ComboBox::textColourId })
        ownValueLookAndFeel.setColour (id, findColour (id));
    // The drop-down list is drawn through the box's look-and-feel as a component of its own, so
    // colours set on the page reach it only if they are copied too.
    for (const auto id :
         { juce::PopupMenu::textColourId, juce::PopupMenu::backgroundColourId, juce::PopupMenu::headerTextColourId,
           juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::highlightedBackgroundColourId })
        ownValueLookAndFeel.setColour (id, findColour (id));
    // Comes after the colours, so that a box switching over finds them already in place.
    bandCountBox.setLookAndFeel (&ownValueLookAndFeel);
}

// A new page x, UI scale or set of selector edges takes effect only when this runs.
void MasterParameterPage::resized()
{
    const auto scale = uiScale();
    // The heading's font follows its height: measure it at the height it will have.
    limiterHeading.setSize (limiterHeading.getWidth(), static_cast<int> (15.0f * scale));

    MasterPageLayout::Input in;
    in.width = getWidth();
    in.height = getHeight();
    // The selector edges are in the main page's coordinates: with the page at x = 20, an edge at
    // 300 lies at 280 within the page.
    in.x = getX();
    in.scale = scale;
    in.selectorEdges = selectorEdges;
    // Valid only after the setSize() above; measured earlier, the width would belong to the
    // previous scale's font.
    in.limiterHeadingWidth = getLabelTextWidth (limiterHeading);
    in.truePeakTextWidth = truePeakButton.getNaturalTextWidth();
    const auto layout = MasterPageLayout::compute (in);

    truePeakButton.setBounds (layout.truePeakButton);
    bandCountBox.setBounds (layout.bandCountBox);
    // The indices follow the layout's column order, so reordering columns there means changing
    // these three lines as well.
    limiterHeading.setBounds (layout.headings[0]);
    transientHeading.setBounds (layout.headings[1]);
    clipperHeading.setBounds (layout.headings[2]);
    limiterGainGroup.setBounds (layout.limiterGain);
    adaptiveGainGroup.setBounds (layout.adaptiveGain);
    speedGroup.setBounds (layout.speed);
    adaptiveSpeedGroup.setBounds (layout.adaptiveSpeed);
    ceilingGroup.setBounds (layout.ceiling);
    transientEmphasisGroup.setBounds (layout.transientEmphasis);
    adaptiveTransientGroup.setBounds (layout.adaptiveTransient);
    driveGroup.setBounds (layout.drive);
    clipperShapeGroup.setBounds (layout.clipperShape);
    // One index serves both sides, so decorations must have exactly MasterPageLayout::numColumns
    // entries, in the same order.
    for (size_t c = 0; c < decorations.size(); ++c)
    {
        decorations[c].selectorBracket.setBounds (layout.topBrackets[c]);
        decorations[c].connector.setBounds (layout.connectors[c]);
        decorations[c].headingLine.setBounds (layout.lines[c]);
        decorations[c].frameTop.setBounds (layout.frameTops[c]);
        decorations[c].frameBottom.setBounds (layout.frameBottoms[c]);
    }
}
