/*
 * Runs a small state machine that grows a random tree and paints it. The timer measures the time
 * passed and hands it to advance(), which moves through rest, grow, settle, select and shift and
 * calls the step that belongs to each change. New branches live in growingBranches until they are
 * fully grown, then become nodes; nodes refer to their parents by index, so any removal has to
 * renumber them. Positions are a fraction of the width across and pixels upward from the bottom
 * edge. doPaint() only reads this state, adding the eased shift while it is under way.
 */
#include "GrowingTreeAnimation.h"

#include "BaseLookAndFeel.h"

namespace ry
{
namespace
{
// Indexed by Phase. The entry for inactive is never used, because advance() returns before the
// division in that phase. A full round takes 1500 + 300 + 500 + 800 + 800 = 3900 ms.
constexpr float phaseDurationsMs[] = { 1.0f, 1500.0f, 300.0f, 500.0f, 800.0f, 800.0f };
constexpr size_t maximumNodes = 200;

float brightnessOf (float tally)
{
    // Gives a brightness factor between 0.5 and 2: a tally of 0 gives 1, a tally of 1 or more
    // gives 0.5, and -1 or less gives 2.
    return tally >= 0 ? 1.0f - 0.5f * juce::jmin (1.0f, tally) : 1.0f + juce::jmin (1.0f, -tally);
}
} // namespace

GrowingTreeAnimation::GrowingTreeAnimation()
{
    random.setSeedRandomly();
}

float GrowingTreeAnimation::originY() const
{
    // The height at which the current node rests: a quarter of the area, so 100 for a height of
    // 400, but at least 30 pixels.
    return juce::jmax (30.0f, 0.25f * (float) areaHeight);
}

void GrowingTreeAnimation::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    nodes.clear();
    growingBranches.clear();

    if (! active)
    {
        phase = inactive;
        stopTimer();
        // The nodes are gone already, so this repaint wipes the last frame.
        repaintCoveredArea();
        return;
    }

    // A component without a size of its own borrows its parent's. The size is taken once per
    // activation, and both the branch lengths and the pruning limit rest on it.
    areaHeight = getHeight() >= 1 || getParentComponent() == nullptr ? getHeight() : getParentHeight();
    areaWidth = getWidth() >= 1 || getParentComponent() == nullptr ? getWidth() : getParentWidth();
    nodes.push_back ({ 0.5f, originY(), 0.0f, 6.0f, -1 });
    currentNode = 0;
    selectedNode = -1;
    shiftX = shiftY = shiftTally = 0.0f;
    firstNewNode = 0;
    // The first tick only records the time. Without it, lastTime would still be 0 or date from an
    // earlier run, and the huge difference would end the rest phase at once.
    firstTick = true;
    phase = rest;
    progress = 0.0f;
    startTimer (33);
}

void GrowingTreeAnimation::timerCallback()
{
    if (! active)
    {
        stopTimer();
        return;
    }

    const auto now = juce::Time::getMillisecondCounter();

    if (firstTick)
    {
        lastTime = now;
        firstTick = false;
        repaintCoveredArea();
        return;
    }

    // Unsigned arithmetic takes the counter's wrap in its stride.
    const auto elapsed = now - lastTime;
    lastTime = now;
    advance (elapsed);
}

void GrowingTreeAnimation::advance (juce::uint32 elapsedMs)
{
    if (phase < rest || phase > shift)
        return;

    // A 33 ms tick adds 0.022 in the rest phase. Progress restarts from 0 at each change and the
    // surplus is dropped, so one call moves on by at most one phase, however long the tick took.
    progress += (float) elapsedMs / phaseDurationsMs[phase];

    if (phase == grow)
    {
        // A cubic ease-out: at half the time the branches have 0.875 of their length. The cap at 1
        // makes the last step end exactly at full length.
        const auto g = 1.0f - std::pow (1.0f - juce::jmin (1.0f, progress), 3.0f);

        for (auto& b : growingBranches)
            b.growth = g;
    }

    if (progress >= 1.0f)
    {
        progress = 0.0f;

        switch (phase)
        {
        case rest:
            phase = grow;
            generateBranches();
            break;
        case grow:
            finalizeGrowingLines();
            phase = settle;
            break;
        case settle:
            startSelectChildPhase();
            break;
        case select:
            startShiftToOriginPhase();
            break;
        case shift:
            finalizeShift();
            phase = rest;
            break;
        default:
            break;
        }
    }

    repaintCoveredArea();
}

void GrowingTreeAnimation::repaintCoveredArea()
{
    if (auto* parent = getParentComponent())
    {
        // Since the parent does the painting, it is the parent's area under this component that
        // has to be redrawn.
        if (! getBounds().isEmpty())
            parent->repaint (getBounds());
    }
    else
    {
        repaint();
    }
}

void GrowingTreeAnimation::generateBranches()
{
    growingBranches.clear();

    if (currentNode < 0 || currentNode >= (int) nodes.size())
        return;

    // Three to five attempts are made, each with up to 50 random candidates. An attempt whose
    // candidates all lie too close to accepted branches adds nothing, so there may be fewer
    // branches, but the first candidate of all always succeeds.
    const auto p = nodes[(size_t) currentNode];
    const auto attempts = 3 + random.nextInt (3);
    std::vector<float> directions;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        for (int candidate = 0; candidate < 50; ++candidate)
        {
            const auto r1 = random.nextFloat();
            const auto r2 = random.nextFloat();
            const auto x = 0.05f + 0.9f * r1;
            // With an area height of 400 and the parent at 100, a child lands between 200 and 300.
            const auto y = p.y + (float) areaHeight * (0.25f + 0.25f * r2);
            // The angle from straight up. x is a fraction, so it is scaled by the width to be
            // measured in pixels like y.
            const auto direction = std::atan2 ((x - p.x) * (float) areaWidth, y - p.y);
            bool tooClose = false;

            for (auto d : directions)
            {
                auto difference = std::abs (direction - d);

                if (difference > juce::MathConstants<float>::pi)
                    difference = juce::MathConstants<float>::twoPi - difference;

                // About 15 degrees, the smallest angle allowed between two siblings.
                if (difference < 0.2617994f)
                    tooClose = true;
            }

            if (tooClose)
                continue;

            directions.push_back (direction);
            // The tally moves one step up or down from the parent's, which makes the child darker
            // or brighter than it.
            growingBranches.push_back ({ 0.0f, currentNode, x, y, random.nextBool() ? p.tally + 1.0f : p.tally - 1.0f });
            break;
        }
    }
}

void GrowingTreeAnimation::finalizeGrowingLines()
{
    // Marks where this round's children begin; startSelectChildPhase() looks only from here on.
    firstNewNode = (int) nodes.size();

    for (auto& b : growingBranches)
        nodes.push_back ({ b.x, b.y, b.tally, 6.0f, b.parent });

    growingBranches.clear();
}

void GrowingTreeAnimation::startSelectChildPhase()
{
    phase = select;
    progress = 0.0f;
    selectedNode = -1;

    // The lowest tally wins, which is the brightest child, and the first one among equals. With
    // tallies 1, -1, -1 the second child is chosen.
    for (int i = firstNewNode; i < (int) nodes.size(); ++i)
        if (selectedNode < 0 || nodes[(size_t) i].tally < nodes[(size_t) selectedNode].tally)
            selectedNode = i;

    if (selectedNode < 0)
        selectedNode = (int) nodes.size() - 1;
}

void GrowingTreeAnimation::startShiftToOriginPhase()
{
    phase = shift;
    progress = 0.0f;

    if (selectedNode >= 0 && selectedNode < (int) nodes.size())
    {
        const auto& s = nodes[(size_t) selectedNode];
        shiftX = 0.5f - s.x;
        // The amounts that bring the selected node to the middle of the width, the resting height
        // and a tally of 0.
        shiftY = s.y - originY();
        shiftTally = s.tally;
    }
    else
    {
        shiftX = shiftY = shiftTally = 0.0f;
    }
}

void GrowingTreeAnimation::finalizeShift()
{
    // Makes the drawn shift permanent. doPaint() has reached the same positions by the end of the
    // phase, so nothing jumps when the phase returns to rest and the offset disappears.
    for (auto& n : nodes)
    {
        n.x += shiftX;
        n.y -= shiftY;
        n.tally -= shiftTally;
    }

    currentNode = selectedNode;
    selectedNode = -1;
    shiftX = shiftY = shiftTally = 0.0f;

    if (nodes.size() <= maximumNodes)
        return;

    std::vector<bool> keep (nodes.size(), false);

    // The line of ancestors from the current node is kept whole, however far down it reaches. The
    // check for a node already marked ends the walk if an index repeats.
    for (auto i = currentNode; i >= 0 && i < (int) nodes.size(); i = nodes[(size_t) i].parent)
    {
        if (keep[(size_t) i])
            break;

        keep[(size_t) i] = true;
    }

    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].y > -2.0f * (float) areaHeight)
            keep[i] = true;

    std::vector<int> newIndex (nodes.size(), -1);
    std::vector<Node> kept;

    for (size_t i = 0; i < nodes.size(); ++i)
        if (keep[i])
        {
            newIndex[i] = (int) kept.size();
            kept.push_back (nodes[i]);
        }

    // Parents are renumbered to the kept list. A node whose parent was dropped gets -1 and is
    // drawn without a line. firstNewNode needs no renumbering, as finalizeGrowingLines() sets it
    // again before it is next read.
    for (auto& n : kept)
        n.parent = n.parent >= 0 ? newIndex[(size_t) n.parent] : -1;

    currentNode = currentNode >= 0 ? newIndex[(size_t) currentNode] : -1;
    nodes = std::move (kept);
}

void GrowingTreeAnimation::paint (juce::Graphics& g)
{
    doPaint (g, getWidth(), getHeight());
}

void GrowingTreeAnimation::doPaint (juce::Graphics& g, int width, int height)
{
    if (width < 1 || height < 1 || nodes.empty())
        return;

    float ease = 0.0f;

    if (phase == shift)
    {
        const auto p = progress;
        // Slow at both ends and fastest in the middle; the two halves meet at 0.5.
        ease = p < 0.5f ? 4.0f * p * p * p : 1.0f - std::pow (2.0f - 2.0f * p, 3.0f) / 2.0f;
    }

    const auto dx = ease * shiftX, dy = ease * shiftY, dTally = ease * shiftTally;
    const auto W = (float) width, H = (float) height;
    // Screen y runs downward, so y is subtracted from the height, and adding dy makes the tree
    // sink.
    auto toScreen = [&] (float x, float y) { return juce::Point<float> ((x + dx) * W, H - y + dy); };
    auto brightness = [&] (float tally) { return brightnessOf (tally - dTally); };
    const auto branchColour = findColour (BaseLookAndFeel::treeBranchColourId);
    const auto nodeColour = findColour (BaseLookAndFeel::treeNodeColourId);
    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    auto strokeLine = [&] (juce::Point<float> a, juce::Point<float> b, juce::Colour ca, juce::Colour cb) {
        juce::Path line;
        line.startNewSubPath (a);
        line.lineTo (b);
        g.setGradientFill (juce::ColourGradient (ca, a, cb, b, false));
        g.strokePath (line, stroke);
    };

    for (auto& n : nodes)
        if (n.parent >= 0 && n.parent < (int) nodes.size())
        {
            const auto& p = nodes[(size_t) n.parent];
            strokeLine (toScreen (p.x, p.y), toScreen (n.x, n.y), branchColour.withMultipliedBrightness (brightness (p.tally)),
                        branchColour.withMultipliedBrightness (brightness (n.tally)));
        }

    for (auto& b : growingBranches)
    {
        if (b.parent < 0 || b.parent >= (int) nodes.size())
            continue;

        const auto& p = nodes[(size_t) b.parent];
        const auto from = toScreen (p.x, p.y);
        const auto tip = from + (toScreen (b.x, b.y) - from) * b.growth;
        const auto tipTally = p.tally + (b.tally - p.tally) * b.growth;
        const auto alpha = 0.3f + 0.7f * b.growth;
        strokeLine (from, tip, branchColour.withMultipliedBrightness (brightness (p.tally)).withMultipliedAlpha (alpha),
                    branchColour.withMultipliedBrightness (brightness (tipTally)).withMultipliedAlpha (alpha));

        // The circle at the tip fades in from a growth of 0.1. At 1 the branch has become a node,
        // and the node loop below draws it.
        if (b.growth > 0.1f && b.growth < 1.0f)
        {
            g.setColour (
                nodeColour.withMultipliedBrightness (brightness (tipTally)).withMultipliedAlpha ((b.growth - 0.1f) / 0.9f));
            const auto r = 6.0f * b.growth;
            g.drawEllipse (tip.x - r, tip.y - r, 2 * r, 2 * r, 1.5f);
        }
    }

    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const auto& n = nodes[i];
        const auto pt = toScreen (n.x, n.y);

        // Circles wholly outside the area are skipped; lines to such nodes are still drawn above,
        // because part of them may be visible.
        if (pt.x < -n.radius || pt.y < -n.radius || pt.x > W + n.radius || pt.y > H + n.radius)
            continue;

        g.setColour (nodeColour.withMultipliedBrightness (brightness (n.tally)));

        if ((int) i == currentNode)
            g.fillEllipse (pt.x - n.radius, pt.y - n.radius, 2 * n.radius, 2 * n.radius);
        else
            g.drawEllipse (pt.x - n.radius, pt.y - n.radius, 2 * n.radius, 2 * n.radius, 1.5f);
    }

    if (currentNode >= 0 && currentNode < (int) nodes.size())
    {
        const auto& n = nodes[(size_t) currentNode];
        const auto pt = toScreen (n.x, n.y);
        // Seconds, wrapped at 1000. The ring makes one turn per second, so the wrap falls on a
        // whole turn and its rotation does not jump.
        const auto s = std::fmod ((float) juce::Time::getMillisecondCounter() / 1000.0f, 1000.0f);
        drawDashedCircle (g, pt.x, pt.y, n.radius + 4.0f, juce::MathConstants<float>::twoPi * s,
                          0.4f + 0.6f * (0.5f + 0.5f * std::sin (4.0f * s)), brightness (n.tally));
    }

    if (phase == select && selectedNode >= 0 && selectedNode < (int) nodes.size())
    {
        const auto& n = nodes[(size_t) selectedNode];
        const auto pt = toScreen (n.x, n.y);
        // The ring around the chosen child fades in and turns twice during the phase.
        drawDashedCircle (g, pt.x, pt.y, n.radius + 4.0f, 2.0f * juce::MathConstants<float>::twoPi * progress, progress,
                          brightness (n.tally));
    }
}

void GrowingTreeAnimation::drawDashedCircle (juce::Graphics& g, float cx, float cy, float radius, float rotation, float alpha,
                                             float brightness)
{
    if (! std::isfinite (cx) || ! std::isfinite (cy) || ! std::isfinite (radius) || ! std::isfinite (rotation) || radius <= 0)
        return;

    // One dash and gap take 10 pixels of the circumference. A radius of 10 gives 62.8 / 10, so 6
    // dashes, each 0.6 radians long with a gap of 0.4; the 0.28 radians left over widen the last
    // gap.
    const auto n = (int) (juce::MathConstants<float>::twoPi * radius / 10.0f);

    if (n < 1 || n > 1000)
        return;

    g.setColour (
        findColour (BaseLookAndFeel::treeNodeColourId).withMultipliedBrightness (brightness).withMultipliedAlpha (alpha));
    juce::Path arcs;
    auto start = rotation;

    for (int i = 0; i < n; ++i)
    {
        // The final true starts a new sub-path, without which lines would join the dashes.
        arcs.addCentredArc (cx, cy, radius, radius, 0.0f, start, start + 6.0f / radius, true);
        start += 6.0f / radius + 4.0f / radius;
    }

    g.strokePath (arcs, juce::PathStrokeType (1.5f));
}
} // namespace ry
