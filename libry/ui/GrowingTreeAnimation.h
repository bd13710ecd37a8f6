#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ry
{
/** A tree of lines and circles that keeps growing upward and sinking back while the
    assistant works: rest, grow, settle, select a child, shift it to the origin, then
    again. Painted by its viewport (it is never shown itself); timed by the
    millisecond counter on a 33 ms timer while active. Message thread only. */
class GrowingTreeAnimation : public juce::Component, private juce::Timer
{
public:
    struct Node
    {
        float x = 0.5f;     // fraction of the width
        float y = 0.0f;     // pixels above the bottom edge
        float tally = 0.0f; // brightness tally
        float radius = 6.0f;
        int parent = -1;
    };

    struct GrowingBranch
    {
        float growth = 0.0f;
        int parent = -1;
        float x = 0.0f, y = 0.0f;
        float tally = 0.0f;
    };

    enum Phase
    {
        inactive = 0,
        rest = 1,
        grow = 2,
        settle = 3,
        select = 4,
        shift = 5
    };

    GrowingTreeAnimation();

    /** Starts (from a single root) or stops the animation; nothing when unchanged. */
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void doPaint (juce::Graphics&, int width, int height);

    /** One step of the animation by `elapsedMs`, as a timer tick makes it. */
    void advance (juce::uint32 elapsedMs);

    const std::vector<Node>& getNodes() const noexcept { return nodes; }
    int getPhase() const noexcept { return phase; }

    /** Draws one dashed ring of 6-pixel arcs and 4-pixel gaps. */
    void drawDashedCircle (juce::Graphics&, float cx, float cy, float radius, float rotation, float alpha, float brightness);

private:
    void timerCallback() override;
    void generateBranches();
    void finalizeGrowingLines();
    void startSelectChildPhase();
    void startShiftToOriginPhase();
    void finalizeShift();
    float originY() const;
    void repaintCoveredArea();

    bool active = false;
    int phase = inactive;
    float progress = 0.0f;
    juce::uint32 lastTime = 0;
    bool firstTick = true;
    std::vector<Node> nodes;
    std::vector<GrowingBranch> growingBranches;
    int currentNode = -1;
    int selectedNode = -1;
    float shiftX = 0.0f, shiftY = 0.0f, shiftTally = 0.0f;
    int areaHeight = 0, areaWidth = 0;
    int firstNewNode = 0;
    juce::Random random;
};
} // namespace ry
