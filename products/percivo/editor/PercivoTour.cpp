// The main page's guided tour: ten steps from the idea of the plug-in through the
// per-band page, the meter and the page selector to the header and the level columns.
#include "PercivoMainPage.h"
#include <gui/SharedControlTexts.h>

// Steps come in three forms: text alone for the first and last, a single component, or a function
// giving an area that spans several components. Those functions capture the page; tour is its last
// declared member, so it is destroyed before the components they name.
void PercivoMainPage::addTutorialSteps()
{
    // Must stay a reference: a copy would collect the steps instead of the page's own manager.
    auto& t = tour.manager;
    using Part = MultibandParameterPage::Part;
    // Serves only the single-component steps; the area functions capture just this, so they go
    // through transientPage.
    auto& band = transientPage;
    // The 26 is plain text, as is the 1-26 in the page selector step, so a changed band range
    // needs both edited.
    t.addStep ("Percivo is a multi-band transient modulator built on auditory filter banks. It uses up to 26 critical "
               "bands from the human ear with intelligent algorithms to control transient emphasis across all bands with "
               "just four main controls.");
    // The sign works as in transientGains: with scale 1, limit 4 and a windowed ratio of 2,
    // emphasis 0.5 gives a gain of 1.5 and -0.5 gives 0.5.
    t.addStep ("Transient Emphasis is the main control. Above 0% it emphasizes transients, below 0% it suppresses them. "
               "This works in tandem with the per-band sliders below; you can emphasize some bands while suppressing "
               "others.",
               band.getPart (Part::firstMacro));
    t.addStep ("Adaptive Transient controls how independently each band responds. At 0% all bands react together at the "
               "same level. At 100% each band ignores the others and responds only to transients in its own frequency "
               "range. In between, bands work together to identify transients naturally.",
               band.getPart (Part::secondMacro));
    // The function reads the bounds when called; a rectangle computed here would keep the layout
    // of this moment.
    t.addStep ("Transient Length sets how much of the attack is captured; short grabs only the initial hit, long captures "
               "more of the attack. Adaptive Length lets each band adapt its own timing, so lower bands react slower and "
               "higher bands react faster.",
               [this] {
                   return areaOf ({ transientPage.getPart (Part::thirdMacro), transientPage.getPart (Part::fourthMacro) });
               });
    t.addStep ("The per-band sliders set the transient emphasis for each frequency band when the main slider is at 100%. "
               "Positive values emphasize, negative values suppress. Use Draw Curve to click and swipe across bands to "
               "paint a shape. Reset sets all to 0 dB.",
               [this] {
                   return areaOf ({ transientPage.getPart (Part::faders), transientPage.getPart (Part::drawCurve) });
               });
    // Names the title and the two view labels, leaving out the waveform itself.
    t.addStep ("The scrolling Transient Meter shows the transient modification applied to each band in real time. Toggle "
               "between Stack (all bands overlaid on one axis) and Spread (individual waveforms separated) views to "
               "examine each band's behavior.",
               [this] {
                   return areaOf ({ &meterTitle, &stackLabel, &spreadLabel });
               });
    t.addStep ("Switch between the Transient page for controlling emphasis and timing, and the Filter Bank page to set the "
               "number of bands (1-26) and customize center frequencies. Use MEL spacing for perceptual accuracy or "
               "CUSTOM to target specific frequency ranges.",
               [this] {
                   return areaOf ({ &filterBankPageButton, &transientPageButton });
               });
    // The literal carries on the shared sentence with a semicolon, so tourSentences has to end
    // without a full stop.
    t.addStep (SharedControlTexts::tourSentences ("Percivo")
                   + "; a powerful way to understand the effect. Mix blends between the wet and dry signal for "
                     "parallel processing.",
               [this] {
                   return areaOf ({ &header.getActiveButton(), &header.getDeltaButton(), &mixKnob });
               });
    t.addStep ("The Input and Output level knobs set gain before and after processing. The bar meters show Peak, RMS, and "
               "Peak Hold levels. Click the Peak Hold display to reset it.",
               [this] {
                   return areaOf ({ &inputLevel.getCaption(), &outputLevel.getCaption() });
               });
    // Without a target again, since the preset browser is not among this page's members.
    t.addStep ("Use the preset browser at the top to explore sounds. Presets are organized by category and can be marked as "
               "favorites. Try starting with Transient Emphasis at 50% and Adaptive Transient at 50% to hear how Percivo "
               "shapes your audio.");
}
