// The guided tour of the main page: its twelve steps and the areas they point at.
#include "AltivoMainPage.h"
#include "AltivoProcessor.h"
#include "MasterParameterPage.h"

#include <editor/tutorial/TutorialArea.h>
#include <gui/SharedControlTexts.h>

// The steps appear here in the order they are added. Each area is given as a function, so the
// bounds are worked out when it is called and follow later layout changes. The functions capture
// this page and use its controls; tour is declared last in the class, so it is destroyed before
// them.
void AltivoMainPage::addTutorialSteps()
{
    using Group = MasterParameterPage::Group;
    // The welcome step passes no area function, as it speaks of the product as a whole.
    tour.manager.addStep ("Altivo is a multiband limiter. It splits the sound into bands spaced the way the ear hears "
                          "pitch and limits each band on its own, so loud passages stay natural instead of pumping as a "
                          "whole.");
    // getGroup hands back a reference to a control of the master page, so masterPage has to exist
    // by the time the function runs.
    tour.manager.addStep ("GAIN is the main loudness control: it drives up to 12 dB into the limiter through a soft knee. "
                          "The switch to the left of each control sets it back to its default and again to your value, for "
                          "quick A/B comparisons.",
                          [this] { return areaOf ({ &masterPage->getGroup (Group::limiterGain) }); });
    tour.manager.addStep ("SPEED sets the attack and release together. Faster settings give more loudness but can "
                          "distort: find the balance that suits the material.",
                          [this] { return areaOf ({ &masterPage->getGroup (Group::speed) }); });
    tour.manager.addStep ("TRANSIENT EMPHASIS gives back the punch that look-ahead limiting takes from drums, percussion "
                          "and plucked instruments.",
                          [this] { return areaOf ({ &masterPage->getGroup (Group::transientEmphasis) }); });
    tour.manager.addStep ("CEILING is the highest level the output may reach, after the limiter and the clipper. Set it to "
                          "your target peak, for example -1 dBTP for streaming.",
                          [this] { return areaOf ({ &masterPage->getGroup (Group::ceiling) }); });
    tour.manager.addStep ("The ADAPTIVE controls let each band follow its own material: Adaptive Gain varies the limiting "
                          "per band, Adaptive Speed reduces pumping and breathing, Adaptive Transient shapes the transients "
                          "of each band.",
                          [this] {
                              // Three groups go into one call, so the step points at all the
                              // adaptive controls together.
                              return areaOf ({ &masterPage->getGroup (Group::adaptiveGain),
                                               &masterPage->getGroup (Group::adaptiveSpeed),
                                               &masterPage->getGroup (Group::adaptiveTransient) });
                          });
    tour.manager.addStep (
        "The spectral clipper adds loudness by clipping each frequency region separately, so the low "
        "end stays tight. DRIVE sets how much (up to 12 dB); SHAPE goes from soft to hard clipping.",
        [this] {
            // These are the drive and shape groups on the master page, the ones in view while the
            // main parameters are shown, not those of the clipper sub-page.
            return areaOf ({ &masterPage->getGroup (Group::drive), &masterPage->getGroup (Group::clipperShape) });
        });
    tour.manager.addStep ("Three meter views: INPUT/OUTPUT shows the levels over time, GAIN REDUCTION shows each band's "
                          "gain reduction (try the spread view), FILTER BANK shows each band's input, output and gain "
                          "reduction.",
                          [this] {
                              // The buttons are held by unique_ptr; get() only lends the pointers
                              // for the call.
                              return areaOf ({ meterButtons[0].get(), meterButtons[1].get(), meterButtons[2].get() });
                          });
    tour.manager.addStep ("The sub-module pages fine-tune the bands: FILTER BANK sets how many bands and where, "
                          "LIMITER/EQ the gain of each band, TRANSIENT the emphasis of each band, CLIPPER the clipping curve.",
                          [this] {
                              // Starts at index 1: the text describes four sub-modules, and button
                              // 0 is left out. Changing the order of subModuleButtons means
                              // checking these indices against the text.
                              return areaOf ({ subModuleButtons[1].get(), subModuleButtons[2].get(), subModuleButtons[3].get(),
                                               subModuleButtons[4].get() });
                          });
    // The sentence continues the shared text with a comma, so that text must end without a full
    // stop.
    tour.manager.addStep (SharedControlTexts::tourSentences ("Altivo")
                              + ", to hear subtle effects. MATCH LEVEL raises the dry sound to the processed level for a "
                                "fair comparison.",
                          [this] {
                              // Two of the buttons belong to the shared header and are reached
                              // through its getters, while the match-level switch is a member of
                              // this page.
                              return areaOf ({ &header.getActiveButton(), &header.getDeltaButton(), &matchLevelButton });
                          });
    tour.manager.addStep ("INPUT sets the gain before the limiter; aim for peaks around 0 dBFS. OUTPUT is either automatic "
                          "(AUTO takes back the gain added) or set by hand: the arrow beside it switches between the two.",
                          [this] {
                              // One area takes in a knob from each of the two level columns, since
                              // the text explains input and output gain together.
                              return areaOf ({ &inputLevel.getKnob(), &outputLevel.getKnob() });
                          });
    // No area here either: GAIN LOCK lives in navComponent, which the page hands to the editor's
    // navigation bar, and the presets are not controls of this page.
    tour.manager.addStep ("Browse the presets for a starting point. GAIN LOCK in the top bar keeps your gain settings when "
                          "a preset loads, so presets compare at equal loudness. Start with the main parameters and open the "
                          "sub-modules only to fine-tune.");
}

// Passes this page along as the reference for the components' area. The list holds plain pointers
// and its storage lasts only for the call, so it must not be kept.
juce::Rectangle<int> AltivoMainPage::areaOf (std::initializer_list<const juce::Component*> components) const
{
    return tutorialAreaOf (*this, components);
}
