#include <gtest/gtest.h>

#include "core/TestProcessors.h"
#include "core/algorithm/BandLayoutHandOver.h"

#include <array>
#include <thread>
#include <vector>

namespace
{
constexpr int maxBands = 26;

/** Band engines as the hand-over sees them: one engine per four bands (as the products'
    sets have), and a record of every design ahead asked of them. */
struct RecordingEngines
{
    const int* engineForBandCount (int count) const noexcept
    {
        return count >= 1 && count <= 28 ? &engines[(size_t) ((count - 1) / 4)] : nullptr;
    }

    void designAhead (int count, const float* centres) noexcept
    {
        designedCounts.push_back (count);
        designedTopCentre = centres[count - 1];
    }

    std::array<int, 7> engines {};
    std::vector<int> designedCounts;
    float designedTopCentre = 0.0f;
};

/** A layout whose centres name its count, so a taken layout shows where it came from. */
BandLayoutExchange<maxBands>::Layout layoutOf (int count)
{
    BandLayoutExchange<maxBands>::Layout layout;
    layout.count = count;
    for (int b = 0; b < maxBands; ++b)
        layout.centres[(size_t) b] = (float) (count * 100 + b);
    return layout;
}

struct Outcome
{
    std::vector<int> designedCounts;
    int takenCount = 0;
    float takenTopCentre = 0.0f;
};

/** Publishes a layout of firstCount bands, then hands one of count bands over. */
template <BandDesignAhead policy> Outcome handOverAfter (int firstCount, int count, bool mayDesignAhead)
{
    BandLayoutHandOver<maxBands, policy> handOver;
    RecordingEngines engines;
    handOver.handOver (layoutOf (firstCount), engines, false);
    handOver.handOver (layoutOf (count), engines, mayDesignAhead);

    Outcome outcome;
    outcome.designedCounts = engines.designedCounts;
    BandLayoutExchange<maxBands>::Layout taken;
    if (handOver.tryTake (taken))
    {
        outcome.takenCount = taken.count;
        outcome.takenTopCentre = taken.centres[(size_t) std::max (taken.count - 1, 0)];
    }
    return outcome;
}
} // namespace

TEST (BandLayoutHandOver, DesignsAheadAsItsPolicySaysAndPublishesTheWholeLayout)
{
    using Designs = std::vector<int>;
    struct Case
    {
        const char* name;
        Outcome (*run) (int, int, bool);
        int count; // after a layout of 26 bands, served by the 28-band engine
        bool mayDesignAhead;
        Designs expected;
    };
    const Case cases[] = {
        { "never, another engine", handOverAfter<BandDesignAhead::never>, 9, true, {} },
        { "on engine change, same engine", handOverAfter<BandDesignAhead::whenEngineChanges>, 25, true, {} },
        { "on engine change, another engine", handOverAfter<BandDesignAhead::whenEngineChanges>, 9, true, { 9 } },
        { "on engine change, while preparing", handOverAfter<BandDesignAhead::whenEngineChanges>, 9, false, {} },
        { "always, same engine", handOverAfter<BandDesignAhead::always>, 25, true, { 25 } },
        { "always, another engine", handOverAfter<BandDesignAhead::always>, 1, true, { 1 } },
        { "always, while preparing", handOverAfter<BandDesignAhead::always>, 25, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outcome = c.run (26, c.count, c.mayDesignAhead);
        EXPECT_EQ (outcome.designedCounts, c.expected);
        EXPECT_EQ (outcome.takenCount, c.count) << "published whether designed ahead or not";
        EXPECT_EQ (outcome.takenTopCentre, (float) (c.count * 101 - 1));
    }
}

TEST (BandLayoutHandOver, ALayoutWithoutBandsIsNeitherDesignedNorPublished)
{
    const auto outcome = handOverAfter<BandDesignAhead::always> (12, 0, true);
    EXPECT_TRUE (outcome.designedCounts.empty());
    EXPECT_EQ (outcome.takenCount, 12) << "the engines keep the last layout";
}

namespace
{
/** A filter-bank product with the layer's prepare and hand-over paths and engines that
    always design ahead. */
class HandOverProduct final : public TestFilterbankProcessor
{
public:
    ~HandOverProduct() override { beginDestruction(); }

    void prepareToPlay (double, int) override
    {
        const BandPreparation preparing { *this };
        updateFilterBank (true);
    }

    void filterBankChanged() override
    {
        // Whether another thread could take the state lock meanwhile.
        std::thread other ([this] {
            lockFreeElsewhere = stateLock.tryEnter();
            if (lockFreeElsewhere)
                stateLock.exit();
        });
        other.join();
        handOverBandLayout (handOver, engines);
    }

    BandLayoutHandOver<maxBands, BandDesignAhead::always> handOver;
    RecordingEngines engines;
    bool lockFreeElsewhere = false;
};
} // namespace

TEST (BandLayoutHandOver, APreparationHandsOverUnderTheStateLockWithoutDesigningAhead)
{
    ScopedTestHome home;
    HandOverProduct product;
    product.numFiltersParameter->setValue (11.0f / 25.0f);

    // The engines' own prepare designs the layout they take: a design ahead here would
    // be a second one.
    product.prepareToPlay (48000.0, 64);
    EXPECT_FALSE (product.lockFreeElsewhere) << "the message thread's hand-overs wait for the preparation";
    EXPECT_TRUE (product.engines.designedCounts.empty());
    EXPECT_EQ (product.handOver.peekCount(), 12);

    // Once prepared, a hand-over designs ahead again.
    product.filterBankChanged();
    EXPECT_TRUE (product.lockFreeElsewhere);
    EXPECT_EQ (product.engines.designedCounts, std::vector<int> { 12 });
    EXPECT_EQ (product.engines.designedTopCentre, product.getCentreSnapshot()[11]);
}
