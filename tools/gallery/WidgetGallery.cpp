/*
 * Builds a fixed sheet of widgets over one parameter host and turns it into an image. The widgets
 * live in a private struct whose all() list drives both adding them as children and clearing their
 * look-and-feel, while resized() gives each its place in unscaled units multiplied by the host's
 * scale. renderWidgetGallery() sets scale and scheme on a host of its own, attaches a
 * look-and-feel, sizes the component and takes a snapshot. The scale has to be set before the
 * size, because sizing is what triggers the layout.
 */
#include "WidgetGallery.h"

#include "gui/FilledButton.h"
#include "gui/FilledRadioButton.h"
#include "gui/FilledToggleButton.h"
#include "gui/HorizontalOrvaneSlider.h"
#include "gui/HorizontalSliderMacroComponent.h"
#include "gui/MiniLabelKnob.h"
#include "gui/MiniLabelKnobMacroComponent.h"
#include "gui/OrvaneComboBox.h"
#include "gui/OrvaneExitButton.h"
#include "gui/OrvaneHyperlinkLabel.h"
#include "gui/OrvaneLabelSlider.h"
#include "gui/OrvaneLookAndFeel.h"
#include "gui/OrvanePathButton.h"
#include "gui/OrvaneSortLabel.h"
#include "gui/OrvaneTextEditor.h"
#include "gui/ParameterRadioButton.h"
#include "gui/TagBag.h"
#include "gui/VerticalOrvaneSlider.h"
#include "gui/VerticalSliderMacroComponent.h"
#include "gui/WidgetDrawing.h"

namespace
{
juce::Path starIcon()
{
    // Centre (10, 10) and outer radius 10 keep the star inside a 20 by 20 box, the same width as
    // the folder outline.
    juce::Path p;
    p.addStar ({ 10.0f, 10.0f }, 5, 4.0f, 10.0f);
    return p;
}

juce::Path folderIcon()
{
    // The tab is the stretch at y = 4 up to x = 8, sloping to the body's top edge at y = 6;
    // closing the path adds the left edge from (0, 18) back to (0, 4).
    juce::Path p;
    p.startNewSubPath (0.0f, 4.0f);
    p.lineTo (8.0f, 4.0f);
    p.lineTo (10.0f, 6.0f);
    p.lineTo (20.0f, 6.0f);
    p.lineTo (20.0f, 18.0f);
    p.lineTo (0.0f, 18.0f);
    p.closeSubPath();
    return p;
}
} // namespace

// Holds the widgets by value, so they are created and destroyed together. A new widget needs a
// member, an initialiser, an entry in all() and a place() call in resized(); without the last it
// keeps an empty size and does not show.
struct WidgetGallery::Widgets
{
    // Several widgets share a parameter on purpose of contrast: those on active start from true
    // and those on solo from false, so one picture holds both states. The host's parameters must
    // outlive this struct, as the widgets are bound to them by reference or pointer.
    Widgets (GalleryParameterHost& h, ManagedTimerSource* t)
        : label ({}, "Label text", h.uiScale), header ({}, "Presets", h.uiScale),
          link (juce::URL ("https://orvane.audio"), {}, {}, h.uiScale), sortTitle ({}, "Name", h.uiScale, {}),
          sortIcon ({}, {}, h.uiScale, starIcon()), check (*h.active, t), checkOff (*h.solo, t),
          filledOn (*h.active, t, h.uiScale), filledOff (*h.solo, t, h.uiScale), radioA (*h.page, 1, 0, 5, t, h.uiScale),
          radioB (*h.page, 1, 1, 5, t, h.uiScale), radioC (*h.page, 1, 2, 5, t, h.uiScale), plainRadioA (*h.page, 2, 0, 5, t),
          plainRadioB (*h.page, 2, 1, 5, t), save ("SAVE", h.uiScale), selected ("MEL", h.uiScale),
          disabled ("CUSTOM", h.uiScale), exit (2, h.uiScale), closedPath (starIcon(), 2, h.uiScale),
          openPath (folderIcon(), 2, h.uiScale), combo (*h.scheme, t), mini (*h.page, t), text (h.uiScale),
          tags (h.uiScale, true), horizontal (*h.gain, t, h.uiScale), vertical (*h.amount, t, h.uiScale),
          reversed (*h.gain, t, h.uiScale), knob (*h.amount, t, h.uiScale), labelSlider (*h.frequency, t, h.uiScale),
          horizontalMacro (*h.gain, t, *h.active, h.uiScale), verticalMacro (*h.amount, t, true, h.solo, false, h.uiScale),
          knobMacro (*h.frequency, t, *h.active, h.uiScale)
    {
        // From here on, states that no parameter supplies are set by hand, so that the still image
        // shows them without any user input.
        sortTitle.sortState = 1;
        sortIcon.sortState = 1;
        filledOn.setButtonText ("ACTIVE");
        filledOff.setButtonText ("ON");
        filledOff.offText = "OFF";
        radioA.setButtonText ("MAIN");
        radioB.setButtonText ("BANDS");
        radioC.setButtonText ("CLIP");
        selected.setSelected (true);
        disabled.setEnabled (false);
        closedPath.setActive (true);
        text.setText ("Preset name");
        // The four tags differ in their flags: enabled and selected, enabled alone, enabled and
        // removable, and none. Sorting runs once, after the last has been added.
        tags.addTag ({ "Bass", TagBag::Tag::enabled | TagBag::Tag::selected, 0, 12 }, false);
        tags.addTag ({ "Drums", TagBag::Tag::enabled, 0, 4 }, false);
        tags.addTag ({ "Mine", TagBag::Tag::enabled | TagBag::Tag::removable, 0, -1 }, false);
        tags.addTag ({ "Empty", 0, 0, 0 }, false);
        tags.sortChips();
        vertical.showDefaultMarker = true;
        horizontal.showDefaultMarker = true;
        horizontalMacro.titleButton.getFaceLabel().setText ("GAIN", juce::dontSendNotification);
        horizontalMacro.minLabel.setText ("-6 dB", juce::dontSendNotification);
        horizontalMacro.maxLabel.setText ("+6 dB", juce::dontSendNotification);
        // Line count and text are assigned before the rebuild, so that the title labels are made
        // from the new values.
        verticalMacro.titleLines = 2;
        verticalMacro.titleText = "Transient Emphasis";
        verticalMacro.rebuildTitleLabels();
        verticalMacro.topLabel.setText ("200", juce::dontSendNotification);
        verticalMacro.bottomLabel.setText ("0", juce::dontSendNotification);
        knobMacro.titleText = "Band Centre";
        knobMacro.rebuildTitleLabels();
    }

    OrvaneLabel label;
    OrvaneSectionHeader header;
    OrvaneHyperlinkLabel link;
    OrvaneSortLabel sortTitle, sortIcon;
    ParameterToggleButton check, checkOff;
    FilledToggleButton filledOn, filledOff;
    FilledRadioButton radioA, radioB, radioC;
    ParameterRadioButton plainRadioA, plainRadioB;
    FilledButton save, selected, disabled;
    OrvaneExitButton exit;
    OrvaneClosedPathButton closedPath;
    OrvaneOpenPathButton openPath;
    OrvaneComboBox combo;
    MiniComboBox mini;
    OrvaneTextEditor text;
    TagBag tags;
    HorizontalOrvaneSlider horizontal;
    VerticalOrvaneSlider vertical;
    ReversedVerticalOrvaneSlider reversed;
    MiniLabelKnob knob;
    OrvaneLabelSlider labelSlider;
    HorizontalSliderMacroComponent horizontalMacro;
    VerticalSliderMacroComponent verticalMacro;
    MiniLabelKnobMacroComponent knobMacro;

    juce::Array<juce::Component*> all()
    {
        // The order here is the order in which children are added, and so their stacking from back
        // to front. A widget left out would be constructed but never become a child.
        return { &label,         &header,      &link,      &sortTitle, &sortIcon,    &check,
                 &checkOff,      &filledOn,    &filledOff, &radioA,    &radioB,      &radioC,
                 &plainRadioA,   &plainRadioB, &save,      &selected,  &disabled,    &exit,
                 &closedPath,    &openPath,    &combo,     &mini,      &text,        &tags,
                 &horizontal,    &vertical,    &reversed,  &knob,      &labelSlider, &horizontalMacro,
                 &verticalMacro, &knobMacro };
    }
};

// The gallery keeps a reference to the host, which therefore has to outlive it. Adding a child
// does not transfer ownership; the widgets stay with the struct.
WidgetGallery::WidgetGallery (GalleryParameterHost& parameterHost, ManagedTimerSource* ticks)
    : widgets (std::make_unique<Widgets> (parameterHost, ticks)), host (parameterHost)
{
    for (auto* c : widgets->all())
        addAndMakeVisible (c);
}

// Defined here because deleting the widgets needs the complete struct, which the header only
// declares. Each widget first drops any look-and-feel set on it directly, so none is destroyed
// still pointing at one.
WidgetGallery::~WidgetGallery()
{
    for (auto* c : widgets->all())
        c->setLookAndFeel (nullptr);
}

void WidgetGallery::paint (juce::Graphics& g)
{
    // The colour is looked up through the current look-and-feel, so the background follows the
    // scheme. Filling the whole area leaves no transparent pixels behind the widgets.
    g.fillAll (findColour (OrvaneLookAndFeel::backgroundColourId));
}

void WidgetGallery::resized()
{
    // The scale is read anew on each layout. Changing the parameter alone moves nothing here until
    // the component is resized.
    const auto s = WidgetDrawing::scaleOf (host.uiScale);
    auto& w = *widgets;
    // Scales position and size, then rounds to whole pixels. With s = 2, radioB's 250, 45, 55, 22
    // becomes 500, 90, 110, 44.
    const auto place = [s] (juce::Component& c, float x, float y, float width, float height) {
        c.setBounds (juce::Rectangle<float> (x * s, y * s, width * s, height * s).toNearestInt());
    };

    // Coordinates are in the 600 by 330 base space. The furthest edges are knobMacro's right at
    // 500 + 90 = 590 and verticalMacro's bottom at 175 + 150 = 325; anything beyond the base size
    // would be cut from the picture.
    place (w.label, 10, 10, 100, 20);
    place (w.header, 120, 10, 150, 20);
    place (w.link, 280, 10, 150, 20);
    place (w.sortTitle, 440, 10, 80, 24);
    place (w.sortIcon, 530, 10, 24, 24);

    place (w.check, 10, 45, 20, 20);
    place (w.checkOff, 35, 45, 20, 20);
    place (w.filledOn, 65, 45, 60, 22);
    place (w.filledOff, 130, 45, 50, 22);
    place (w.radioA, 190, 45, 55, 22);
    place (w.radioB, 250, 45, 55, 22);
    place (w.radioC, 310, 45, 55, 22);
    place (w.plainRadioA, 375, 45, 20, 20);
    place (w.plainRadioB, 400, 45, 20, 20);
    place (w.exit, 430, 45, 22, 22);
    place (w.closedPath, 460, 45, 24, 24);
    place (w.openPath, 490, 45, 24, 24);

    place (w.save, 10, 80, 60, 24);
    place (w.selected, 75, 80, 60, 24);
    place (w.disabled, 140, 80, 60, 24);
    place (w.combo, 210, 80, 120, 24);
    place (w.mini, 340, 80, 50, 24);
    place (w.text, 400, 80, 150, 24);

    place (w.tags, 10, 115, 250, 50);
    place (w.horizontal, 270, 120, 300, 30);

    place (w.vertical, 10, 175, 50, 140);
    place (w.reversed, 65, 175, 50, 140);
    place (w.knob, 125, 180, 60, 24);
    place (w.labelSlider, 125, 215, 60, 20);
    place (w.horizontalMacro, 200, 175, 200, 60);
    place (w.verticalMacro, 410, 175, 80, 150);
    place (w.knobMacro, 500, 175, 90, 70);
}

juce::Image renderWidgetGallery (int schemeIndex, float uiScale)
{
    // Declaration order matters: host, look-and-feel, gallery. They are destroyed in reverse, so
    // the gallery goes first, while the parameters and the look-and-feel it uses still exist.
    GalleryParameterHost host;
    host.uiScale->setValue (host.uiScale->plainToNormalised (uiScale));
    host.scheme->setValue (host.scheme->convertTo0to1 (static_cast<float> (schemeIndex)));
    OrvaneLookAndFeel lookAndFeel (host.uiScale);
    // The scheme goes to both places: the parameter is what the combo box is bound to, the
    // look-and-feel is what supplies the colours.
    lookAndFeel.setColourScheme (schemeIndex);

    WidgetGallery gallery (host, nullptr);
    gallery.setLookAndFeel (&lookAndFeel);
    gallery.sendLookAndFeelChange();
    // Runs resized() with the scale already set. A scale of 2 gives 1200 by 660 pixels.
    gallery.setSize (juce::roundToInt (static_cast<float> (WidgetGallery::baseWidth) * uiScale),
                     juce::roundToInt (static_cast<float> (WidgetGallery::baseHeight) * uiScale));
    // The snapshot factor stays at 1 because the component's own size already contains the UI
    // scale; passing uiScale here would apply it twice.
    auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, 1.0f);
    // Detached before the locals are destroyed, so the gallery holds no pointer to a look-and-feel
    // that is going away.
    gallery.setLookAndFeel (nullptr);
    // Drops the alpha channel, which gives the image the same format the gallery tool converts its
    // references to before comparing.
    return image.convertedToFormat (juce::Image::RGB);
}
