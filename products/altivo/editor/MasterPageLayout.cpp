#include "MasterPageLayout.h"

#include <editor/mainpage/PageLayout.h>
#include <gui/WidgetDrawing.h>

namespace MasterPageLayout
{
namespace
{
using PageLayout::box;
using PageLayout::Cut;

int centreOf (juce::Rectangle<int> r)
{
    return r.getX() + r.getWidth() / 2;
}

/** A stepped connector from its bottom-left corner up to its top-right corner; no
    width when its end lies left of its start. */
juce::Rectangle<int> connector (int fromX, int toX, juce::Range<int> band, int maxWidth)
{
    return { fromX, band.getStart(), juce::jlimit (0, maxWidth, toX - fromX), band.getLength() };
}
} // namespace

Result compute (const Input& in)
{
    const auto s = in.scale;
    const PageLayout::Scaled k { s };
    const auto W = juce::jmax (0, in.width), H = juce::jmax (0, in.height);
    Result r;

    // Brackets under the three selector buttons, in this page's coordinates.
    Cut down { 0, H };
    down.piece (k (3.0f));
    const auto bracketRow = down.piece (k (5.0f));
    Cut across { 0, W };
    for (int c = 0; c < numColumns; ++c)
    {
        across.pieceTo (in.selectorEdges[(size_t) (2 * c)] - in.x);
        r.topBrackets[(size_t) c] = box (across.pieceTo (in.selectorEdges[(size_t) (2 * c + 1)] - in.x), bracketRow);
    }

    const auto connectorBand = down.piece (k (18.0f));

    // Margins and the three columns.
    Cut margins { 0, W };
    const auto lm = margins.piece (k (28.0f)).getLength();
    margins.end -= juce::jmin (margins.end - margins.start, k (28.0f));
    const auto CW = margins.end - margins.start;
    down.piece (k (3.0f));

    const auto c1 = juce::jmin (CW, static_cast<int> (static_cast<float> (3 * CW) * 0.16666667f));
    const auto rest = CW - c1;
    const auto gap1 = juce::jmin (rest, rest / 6);
    const auto rest2 = rest - gap1;
    const auto c2 = juce::jmin (rest2, static_cast<int> (static_cast<float> (rest2) * 0.4f));
    const auto rest3 = rest2 - c2;
    const auto gap2 = juce::jmin (rest3, rest3 / 3);
    const auto c3 = rest3 - gap2;
    const auto x1 = lm, x2 = x1 + c1 + gap1, x3 = x2 + c2 + gap2;
    r.columns = { juce::Range<int> (x1, x1 + c1), juce::Range<int> (x2, x2 + c2), juce::Range<int> (x3, x3 + c3) };

    // Heading row: the LIMITER heading centred in its column between the true-peak
    // switch and the band-count box.
    const auto rowA = down.piece (k (30.0f));
    Cut inRowA { rowA.getStart(), rowA.getEnd() };
    const auto headingRow = inRowA.piece (k (15.0f));
    const auto w = in.limiterHeadingWidth;
    Cut column1 { x1, x1 + c1 };
    column1.take (juce::jmin (c1, static_cast<int> (static_cast<float> (c1 - w) * 0.5f - 65.0f * s)));
    r.truePeakButton = box (column1.piece (juce::jmax (k (60.0f), in.truePeakTextWidth)), headingRow);
    // Never shorter than a face that keeps the smallest text clear of its brackets, as far
    // as its row holds it.
    if (! r.truePeakButton.isEmpty())
    {
        const auto grown = r.truePeakButton.withSizeKeepingCentre (
            r.truePeakButton.getWidth(), juce::jmax (r.truePeakButton.getHeight(), WidgetDrawing::minimumFramedFaceHeight));
        r.truePeakButton = grown.withY (juce::jmax (grown.getY(), rowA.getStart()))
                               .getIntersection ({ grown.getX(), rowA.getStart(), grown.getWidth(), rowA.getLength() });
    }
    column1.take (k (5.0f));
    r.headings[0] = box (column1.piece (w), headingRow);
    column1.take (k (5.0f));
    r.bandCountBox = box (column1.piece (k (70.0f)), headingRow);
    r.headings[1] = box (r.columns[1], headingRow);
    r.headings[2] = box (r.columns[2], headingRow);

    // Frames: a gap, a short rule down from each heading, the frame's top bracket.
    inRowA.piece (k (2.0f));
    const auto lineRow = inRowA.piece (k (5.0f));
    const auto frameTopRow = inRowA.piece (inRowA.left());
    for (int c = 0; c < numColumns; ++c)
    {
        r.lines[(size_t) c] = box (r.columns[(size_t) c], lineRow);
        r.frameTops[(size_t) c] = box (r.columns[(size_t) c], frameTopRow);
    }

    // Controls, above the frames' bottom brackets.
    Cut controls { down.start, H };
    const auto bottomStrip = juce::jmin (controls.left(), k (8.0f));
    controls.end -= bottomStrip;
    const juce::Range<int> bottomRow (controls.end, controls.end + bottomStrip);
    for (int c = 0; c < numColumns; ++c)
        r.frameBottoms[(size_t) c] = box (r.columns[(size_t) c], bottomRow);

    const auto A = controls.left();
    const auto sliders = controls.piece (juce::jmax (0, juce::jmin (A, static_cast<int> (static_cast<float> (A) - 68.0f * s))));
    controls.piece (k (10.0f));
    const auto knobs = controls.piece (controls.left());

    Cut thirds { x1, x1 + c1 };
    const auto third1 = thirds.piece (CW / 6), third2 = thirds.piece (CW / 6), third3 = thirds.piece (CW / 6);
    r.limiterGain = box (third1, sliders);
    r.adaptiveGain = box (third1, knobs);
    r.speed = box (third2, sliders);
    r.adaptiveSpeed = box (third2, knobs);
    r.ceiling = box (third3, sliders);
    r.transientEmphasis = box (r.columns[1], sliders);
    r.adaptiveTransient = box (r.columns[1], knobs);
    r.drive = box (r.columns[2], sliders);
    r.clipperShape = box (r.columns[2], knobs);

    // Connectors from each heading's centre to its selector bracket's centre; the
    // clipper's is a plain vertical stroke.
    for (int c = 0; c < numColumns; ++c)
        r.connectors[(size_t) c] = connector (centreOf (r.headings[(size_t) c]), centreOf (r.topBrackets[(size_t) c]),
                                              connectorBand, c == 2 ? 1 : std::numeric_limits<int>::max());
    return r;
}
} // namespace MasterPageLayout
