/*
 * Carries constant texts from the posting thread to the message thread through a lock-free ring:
 * post fills one slot, and the timer's drain broadcasts whatever had arrived by then.
 */
#include "core/processor/AudioThreadMessages.h"

AudioThreadMessages::AudioThreadMessages (juce::ActionBroadcaster& broadcaster) : target (broadcaster)
{
    startTimer (drainIntervalMs);
}

AudioThreadMessages::~AudioThreadMessages()
{
    stopTimer();
}

bool AudioThreadMessages::post (const char* message) noexcept
{
    const auto write = fifo.write (1);
    if (write.blockSize1 + write.blockSize2 == 0)
        return false;

    slots[(size_t) (write.blockSize1 > 0 ? write.startIndex1 : write.startIndex2)] = message;
    return true;
}

void AudioThreadMessages::deliverPending()
{
    const auto ready = fifo.getNumReady();
    if (ready == 0)
        return;

    // The scoped read frees its slots only after both loops; a wrapped run comes as two blocks,
    // sent in order.
    const auto read = fifo.read (ready);
    for (int i = 0; i < read.blockSize1; ++i)
        target.sendActionMessage (slots[(size_t) (read.startIndex1 + i)]);
    for (int i = 0; i < read.blockSize2; ++i)
        target.sendActionMessage (slots[(size_t) (read.startIndex2 + i)]);
}
