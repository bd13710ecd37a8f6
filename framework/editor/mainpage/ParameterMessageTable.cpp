/*
 * Collects parameter changes from whichever thread makes them and passes them on as messages on
 * the message thread. The constructor resolves the rows to parameter indices, then listens and
 * starts the timer. From then on parameterValueChanged sets bits in pending and deliverPending
 * takes them out, and that atomic word is the only changing state the two share.
 */
#include "ParameterMessageTable.h"

#include <algorithm>

// An atomic that is not lock-free may take a lock inside fetch_or, which the audio thread must not
// do.
static_assert (std::atomic<std::uint32_t>::is_always_lock_free);

ParameterMessageTable::ParameterMessageTable (juce::AudioProcessor& processor, Receiver& r, std::vector<Row> rows) : receiver (r)
{
    indexedRows.reserve (rows.size());
    for (const auto& row : rows)
        indexedRows.emplace_back (row.parameter != nullptr ? row.parameter->getParameterIndex() : -1, row.message);
    // The processor's own parameter objects, looked up by index, so the table needs
    // nothing but read access to the rows.
    const auto& parameters = processor.getParameters();
    for (const auto& [index, message] : indexedRows)
        if (index >= 0 && index < parameters.size()
            && std::find (listenedTo.begin(), listenedTo.end(), parameters[index]) == listenedTo.end())
            listenedTo.push_back (parameters[index]);
    // Listening starts after indexedRows is complete, because a callback may read it from another
    // thread at once.
    for (auto* parameter : listenedTo)
        parameter->addListener (this);
    startTimer (deliveryIntervalMs);
}

ParameterMessageTable::~ParameterMessageTable()
{
    // Removing the listeners first means no new bits arrive; bits still pending when the timer
    // stops are dropped.
    for (auto* parameter : listenedTo)
        parameter->removeListener (this);
    stopTimer();
}

std::optional<MainPageMessage> ParameterMessageTable::messageFor (int parameterIndex) const noexcept
{
    // Rows without a parameter are stored with index -1, so a negative index would otherwise match
    // them.
    if (parameterIndex < 0)
        return std::nullopt;
    for (const auto& [index, message] : indexedRows)
        if (index == parameterIndex)
            return message;
    return std::nullopt;
}

void ParameterMessageTable::parameterValueChanged (int parameterIndex, float)
{
    // A row left at the default message, count, has no bit of its own and is ignored.
    if (const auto message = messageFor (parameterIndex); message.has_value() && *message != MainPageMessage::count)
        pending.fetch_or (1u << (unsigned) *message, std::memory_order_release);
}

void ParameterMessageTable::deliverPending()
{
    // Taking and clearing in one step loses nothing: a bit set meanwhile falls into this delivery
    // or the next. Acquire pairs with the listener's release, so what that thread wrote before
    // setting the bit is visible here.
    const auto taken = pending.exchange (0, std::memory_order_acquire);
    for (unsigned m = 0; m < (unsigned) MainPageMessage::count; ++m)
        if ((taken & (1u << m)) != 0)
            receiver.parameterMessage (static_cast<MainPageMessage> (m));
}
