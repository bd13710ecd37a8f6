#include <SettingsRing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::vector<std::string> drainAll (ry::SettingsRing& ring)
{
    std::vector<std::string> texts;
    ring.drain ([&] (const char* t) { texts.emplace_back (t); });
    return texts;
}
} // namespace

TEST (SettingsRing, KeepsTextsUpTo127BytesAndDropsLongerOnes)
{
    ry::SettingsRing ring;
    const std::string longest (127, 'x');
    const std::string tooLong (128, 'y');

    EXPECT_TRUE (ring.push (longest.c_str()));
    EXPECT_FALSE (ring.push (tooLong.c_str()));
    EXPECT_FALSE (ring.push (nullptr));
    EXPECT_TRUE (ring.push (""));

    EXPECT_EQ (drainAll (ring), (std::vector<std::string> { longest, "" }));
    EXPECT_TRUE (drainAll (ring).empty());
}

TEST (SettingsRing, HoldsTwoHundredFiftySixUnreadTextsAndDropsTheNext)
{
    ry::SettingsRing ring;

    for (int lap = 0; lap < 3; ++lap)
    {
        SCOPED_TRACE (lap);

        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (ring.push (std::to_string (i).c_str()));

        EXPECT_FALSE (ring.push ("257th"));
        EXPECT_EQ (ring.numUnread(), 256u);

        const auto texts = drainAll (ring);
        ASSERT_EQ (texts.size(), 256u);

        for (int i = 0; i < 256; ++i)
            EXPECT_EQ (texts[static_cast<size_t> (i)], std::to_string (i));

        EXPECT_TRUE (ring.push ("after a drain there is room again"));
        drainAll (ring);
    }
}

// Producers write at full rate while one reader drains: every accepted text arrives
// once, whole, and in each producer's order; a refused one never arrives. A producer
// offers each text again until the ring takes it, so the run always passes through
// full rings and drains, however the threads are scheduled (on a loaded machine the
// producers can otherwise finish before the reader runs at all). Run under
// ThreadSanitizer in CI.
TEST (SettingsRing, ProducersAtFullRateLoseNothingTheyWereToldWasQueued)
{
    ry::SettingsRing ring;
    constexpr int numProducers = 3;
    constexpr int perProducer = 20000;
    std::atomic<int> producersDone { 0 };
    std::vector<std::vector<int>> accepted (numProducers);
    std::vector<std::vector<int>> received (numProducers);
    int torn = 0;

    auto makeText = [] (int producer, int seq) {
        // A text whose every byte depends on its number, up to the full 127 bytes, so a
        // torn copy cannot pass the check below.
        std::string text = std::to_string (producer) + ":" + std::to_string (seq) + ":";
        const auto fill = static_cast<size_t> (seq % 100);

        for (size_t i = 0; i < fill; ++i)
            text += static_cast<char> ('a' + (seq + static_cast<int> (i)) % 26);

        return text;
    };

    std::vector<std::thread> producers;

    for (int p = 0; p < numProducers; ++p)
    {
        producers.emplace_back ([&, p] {
            for (int seq = 0; seq < perProducer; ++seq)
            {
                const auto text = makeText (p, seq);
                while (! ring.push (text.c_str()))
                    std::this_thread::yield();
                accepted[static_cast<size_t> (p)].push_back (seq);
            }

            ++producersDone;
        });
    }

    auto drainOnce = [&] {
        ring.drain ([&] (const char* text) {
            int p = -1, seq = -1;
            std::sscanf (text, "%d:%d:", &p, &seq);

            if (p < 0 || p >= numProducers || seq < 0 || makeText (p, seq) != text)
            {
                ++torn;
                return;
            }

            received[static_cast<size_t> (p)].push_back (seq);
        });
    };

    while (producersDone.load() < numProducers)
        drainOnce();

    for (auto& t : producers)
        t.join();

    drainOnce();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (accepted[0].size() + accepted[1].size() + accepted[2].size(), (size_t) (numProducers * perProducer));
    EXPECT_EQ (ring.numUnread(), 0u);

    for (int p = 0; p < numProducers; ++p)
    {
        SCOPED_TRACE (p);
        EXPECT_EQ (received[static_cast<size_t> (p)], accepted[static_cast<size_t> (p)]);
    }
}
