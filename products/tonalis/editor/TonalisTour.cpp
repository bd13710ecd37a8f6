/*
 * Fills the guided tour with its texts and the parts of the page they belong to. The constructor
 * calls this once, just before it starts the tour, and the steps are kept in the order they are
 * added here. A step points at nothing, at a single component, or at a function that returns the
 * area around two components. The functions run later and call areaOf(), so they follow the layout
 * of the moment.
 */
#include "TonalisMainPage.h"

#include "TonalisProcessor.h"
#include <gui/SharedControlTexts.h>

// The main page's guided tour: one step per part of the page, in reading order.
void TonalisMainPage::addTutorialSteps()
{
    using Part = IntegratedFilterbankGainPage::Part;
    auto& g = gainPage;
    auto& tutorial = tour.manager;
    // No target: the opening step is about the product as a whole, as is the closing one.
    tutorial.addStep ("Tonalis is a linear-phase equaliser built on a filter bank. Its bands are spaced the way the "
                      "ear hears pitch, so every fader covers an equal-sounding slice of the spectrum.");
    tutorial.addStep ("Each fader sets the gain of one band. Double-click a fader to type a value, Alt-click it to put "
                      "it back to 0 dB. The bars behind the faders show each band's level going in and coming out.",
                      &g.getPart (Part::faders));
    // The 26 here and the 24 dB in the RANGE step are plain text, so a change to either limit has
    // to be made in these sentences too.
    tutorial.addStep ("Choose how many bands to use, from 1 to 26. MEL spaces them by ear; CUSTOM keeps the centres "
                      "you set yourself by dragging the frequencies under the faders.",
                      &g.getPart (Part::bandCount));
    tutorial.addStep ("With DRAW CURVE on, press and sweep across the faders to paint a whole curve in one stroke. "
                      "With it off you move one fader at a time; hold Shift to paint anyway.",
                      &g.getPart (Part::drawCurve));
    tutorial.addStep ("RANGE sets how far every fader reaches, up to 24 dB either way. Small ranges give fine control. "
                      "A negative range turns every band upside down, for example to invert a match.",
                      &g.getPart (Part::range));
    // A function rather than a fixed rectangle, because the steps are added before resized() has
    // placed the parts. Capturing the page is sound as the tour is one of its members and is
    // destroyed before the parts it looks up.
    tutorial.addStep ("MATCH EQ compares your track with the signal on the sidechain input and sets the bands to close "
                      "the difference. At 100% your track takes on the reference's tone; at -100% it makes room for it. "
                      "The faders are locked while it listens.",
                      [this] { return areaOf (gainPage.getPart (Part::matchEq), gainPage.getPart (Part::matchEqAmount)); });
    tutorial.addStep ("Show or hide the input and output bars of every band. Together they read like a spectrum "
                      "analyser laid out the way you hear.",
                      [this] { return areaOf (gainPage.getPart (Part::inputMeters), gainPage.getPart (Part::outputMeters)); });
    tutorial.addStep ("RESET GAINS puts every band back to 0 dB and switches every band on again.", &g.getPart (Part::reset));
    // The shared sentences come without a closing full stop in mind: the text added here continues
    // the last one with a comma, so a change to their ending must still read on into it.
    tutorial.addStep (SharedControlTexts::tourSentences ("Tonalis") + ", which makes small corrections easy to hear.",
                      [this] { return areaOf (header.getActiveButton(), header.getDeltaButton()); });
    tutorial.addStep ("INPUT sets the level before the filter bank. OUTPUT is either a level you set or AUTO, which "
                      "takes back the level the band gains add; switch between them with the small menu beside it.",
                      [this] { return areaOf (inputLevel.getKnob(), outputLevel.getKnob()); });
    tutorial.addStep ("Try the presets in the bar at the top for a start. Begin with a few bands and add more where you "
                      "need precision. The S button under a band plays that band alone; Shift-click to hear several.");
}
