#pragma once

#include <vector>

class FilterbankAudioProcessor;

/** The band-count rule of a page that offers the number of filters in a box of its
    own. Every count the page takes over is remembered; when the user picked the new
    count in that box, the bands are spread again before the page follows:

    - the new centres are spaced evenly in mel between the old first and last centre
      (0 Hz to 20 kHz when fewer than two bands were shown), keeping the user's own
      custom centres;
    - the per-band values are carried from the old centres to the new ones;
    - the custom spacing offered by the filter-bank page becomes a 1.3-ratio series
      from 0 Hz to 20 kHz over the new bands.

    A count that arrives from the host, a preset or another page is only taken over.
    Message thread. */
class BandCountFollower
{
public:
    explicit BandCountFollower (FilterbankAudioProcessor& p) : processor (p) {}

    /** Marks the next change of count as the user's own pick in the page's box. */
    void markChosenByUser() noexcept { chosenByUser = true; }
    bool isChosenByUser() const noexcept { return chosenByUser; }

    /** Takes over a count of n bands; returns false, doing nothing, when n lies
        outside 1 ... the processor's maximum. */
    bool update (int n);

    /** The count last taken over; 0 before the first. */
    int getShownBandCount() const noexcept { return shownBandCount; }

    /** The custom centres (Hz) stored after a user's change to n bands: band i at
        20000 (1.3^i - 1) / (1.3^(n-1) - 1), computed in double precision from the
        single-precision ratio. Band 0 is always 0 Hz, also for a single band, where
        the series has no last term. */
    static std::vector<float> customCentreSeries (int n);

private:
    void respace (int previousCount, int n, float lowHz, float highHz);

    FilterbankAudioProcessor& processor;
    int shownBandCount = 0;
    bool chosenByUser = false;
};
