// The guided tour of the main page: its eight steps and the areas they point at.
#include "FervidaMainPage.h"

#include <editor/tutorial/TutorialArea.h>
#include <gui/SharedControlTexts.h>

// Fills the tour in the order the steps are added. A step's second argument is a function, so its
// area is worked out when asked for and follows the current layout. The functions capture this,
// which holds because the tour is a member of the page.
void FervidaMainPage::addTutorialSteps()
{
    using Group = FervidaClipperPage::Group;
    auto& t = tour.manager;
    // Has no area function, as it introduces the product and not a control.
    t.addStep ("Fervida is a spectral clipper that can overdrive a signal without affecting the tonal balance or letting it "
               "get woofy. It's ideal for adding warmth or clipping transients for added loudness of mixes or individual "
               "instruments.");
    // The engine keeps two gains for this: curveDrive goes into the curve itself, while extraDrive
    // only scales the input in front of it.
    t.addStep ("Drive adds up to 24 dB of gain to increase loudness and distortion. The first 12 dB are combined with the "
               "shape control to calculate the ideal soft clipping curve, above that, the curve is overdriven further. Each "
               "control has a toggle to bypass it for quick A/B comparison.",
               [this] { return tutorialAreaOf (*this, { &clipperPage.getGroup (Group::drive) }); });
    // The two percentages are the ends of the engine's blend: an amount of 0 leaves the clipper's
    // own gain, 1 takes the split's detailed gain.
    t.addStep ("Detail Preservation is the key to Fervida's sound. Ordinary clippers destroy fine detail when they remove "
               "peaks, but this spectral algorithm recovers it. At 0% Fervida acts as a standard clipper; at 100% all detail "
               "is preserved.",
               [this] { return tutorialAreaOf (*this, { &clipperPage.getGroup (Group::detail) }); });
    // The text also names the ceiling, but Group has no entry for it, so the area covers the shape
    // control alone.
    t.addStep ("Shape changes the gain curve from soft to hard clipping; soft is great for adding warmth, hard is great for "
               "adding punch. When Drive is at 0 dB the soft and hard shapes are identical. Ceiling below sets the maximum "
               "output level.",
               [this] { return tutorialAreaOf (*this, { &clipperPage.getGroup (Group::shape) }); });
    t.addStep ("Symmetry makes one side of the clipper shape harder than the other, creating an asymmetrical saturator that "
               "generates even harmonics in addition to odd harmonics. These even harmonics give a rich sound that many find "
               "pleasing; often cited as the secret of vintage analog gear.",
               [this] { return tutorialAreaOf (*this, { &clipperPage.getGroup (Group::symmetry) }); });
    t.addStep ("Anti-Aliasing turns on oversampling to avoid enharmonic overtones that can sound cloudy. Hard Limit engages a "
               "secondary clipper to ensure output never exceeds the Ceiling, even with Anti-Aliasing on.",
               [this] {
                   // These switches belong to this page and are listed directly; the clipper
                   // page's controls are private and need getGroup().
                   return tutorialAreaOf (*this, { &antiAliasingButton, &hardLimitButton });
               });
    // The added text opens with a full stop because it continues the shared sentences.
    t.addStep (SharedControlTexts::tourSentences ("Fervida")
                   + ". The Input knob sets gain before the clipper. Output can be Auto, which compensates for added gain, "
                     "or Manual. The Gain Reduction meter shows how hard the clipper is working.",
               [this] {
                   return tutorialAreaOf (*this, { &header.getActiveButton(), &header.getDeltaButton() });
               });
    t.addStep ("Use the preset browser at the top to explore sounds. Try starting with Drive at 0 dB and slowly increasing it "
               "while watching the Gain Curve display. Toggle between the Gain Curve and Waveform views to see how Fervida "
               "shapes your audio.");
}
