/*
 * Keeps a list of unowned channels and reduces the ring entries between a reader index and a write
 * index to one number. The public getters forward to static reducers, which share windowFor for
 * the choice of entries and for the reader's next position. Each call moves the caller's reader
 * index on, so two reductions over the same entries need two copies of it.
 */
#include "MeterDisplayBase.h"

#include <algorithm>
#include <cstdint>

namespace
{
/** The entries a reading covers: [reader, end), and where the reader goes next. */
struct ReadingWindow
{
    int begin;
    int end;
    int nextReader;
    int previous;
};

// With length 8, reader 6 and writer 2, the writer has wrapped: this call covers entries 6 and 7,
// with 5 as the previous one, and sends the reader to 0. The next call covers 0 and 1, with 7 as
// the previous one. The mask in here works only for a length that is a power of two.
ReadingWindow windowFor (const DisplayChannelMutableBase& channel, int writeIndex, int readerIndex) noexcept
{
    const auto length = channel.getLength();
    const bool inOrder = readerIndex <= writeIndex && writeIndex < length;
    // Computed on unsigned integers so that reader 0 names the last entry of the ring.
    const auto previous = static_cast<int> ((static_cast<uint32_t> (readerIndex) - 1u) & static_cast<uint32_t> (length - 1));
    // std::clamp needs its lower bound not to exceed the upper, so callers turn away lengths of 0
    // or less first.
    const auto begin = std::clamp (readerIndex, 0, length);
    return { begin, inOrder ? writeIndex : length, inOrder ? writeIndex : 0, previous };
}

/** The extreme of one field of the entries in the reading window, starting from the
    entry before the reader. */
template <typename Pick>
float reduceExtreme (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex, float MinMaxEntry::*field,
                     Pick pick) noexcept
{
    if (channel.getLength() <= 0)
        return 0.0f;
    const auto w = windowFor (channel, writeIndex, readerIndex);
    // Seeding with the entry before the reader gives a defined result when the window is empty,
    // that is when reader and writer are equal.
    auto result = channel.readEntry (w.previous).*field;
    for (int i = w.begin; i < w.end; ++i)
        result = pick (result, channel.readEntry (i).*field);
    readerIndex = w.nextReader;
    return result;
}
} // namespace

MeterDisplayBase::~MeterDisplayBase() = default;

int MeterDisplayBase::addSource (DisplayChannelMutableBase* channel)
{
    if (channel == nullptr)
        return -1;
    sources.push_back (channel);
    return static_cast<int> (sources.size()) - 1;
}

bool MeterDisplayBase::removeSource (int index)
{
    if (index < 0 || index >= getNumSources())
        return false;
    // Later sources move down by one: after source 0 goes, the former source 1 answers to index 0.
    // Records kept per source must be erased at the same index.
    sources.erase (sources.begin() + index);
    return true;
}

void MeterDisplayBase::removeAllSources()
{
    sources.clear();
}

void MeterDisplayBase::setSource (int index, DisplayChannelMutableBase* channel)
{
    // An index out of range is ignored. Unlike addSource, this stores a null channel as it is, so
    // getSource may return null for a valid index.
    if (index >= 0 && index < getNumSources())
        sources[static_cast<size_t> (index)] = channel;
}

bool MeterDisplayBase::clearSources()
{
    sources.clear();
    return true;
}

void MeterDisplayBase::setRange (float minimum, float maximum)
{
    rangeMinimum = minimum;
    rangeMaximum = maximum;
}

DisplayChannelMutableBase* MeterDisplayBase::getSource (int index) const noexcept
{
    return index >= 0 && index < getNumSources() ? sources[static_cast<size_t> (index)] : nullptr;
}

float MeterDisplayBase::getMinimum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept
{
    return reduceMinimum (channel, writeIndex, readerIndex);
}

float MeterDisplayBase::getMaximum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept
{
    return reduceMaximum (channel, writeIndex, readerIndex);
}

float MeterDisplayBase::getMean (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept
{
    return reduceMean (channel, writeIndex, readerIndex);
}

float MeterDisplayBase::reduceMinimum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept
{
    return reduceExtreme (channel, writeIndex, readerIndex, &MinMaxEntry::minimum,
                          [] (float a, float b) { return std::min (a, b); });
}

float MeterDisplayBase::reduceMaximum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept
{
    return reduceExtreme (channel, writeIndex, readerIndex, &MinMaxEntry::maximum,
                          [] (float a, float b) { return std::max (a, b); });
}

float MeterDisplayBase::reduceMean (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept
{
    if (channel.getLength() <= 0)
        return 0.0f;
    const auto w = windowFor (channel, writeIndex, readerIndex);
    readerIndex = w.nextReader;
    const auto midpoint = [&channel] (int i) {
        const auto e = channel.readEntry (i);
        return (e.minimum + e.maximum) * 0.5f;
    };
    // An empty window would make the division below one by zero, so the previous entry's midpoint
    // stands in.
    if (w.begin >= w.end)
        return midpoint (w.previous);
    // The mean covers exactly the new entries: one new entry reads as itself.
    float sum = 0.0f;
    for (int i = w.begin; i < w.end; ++i)
        sum += midpoint (i);
    return sum / static_cast<float> (w.end - w.begin);
}

int MeterDisplayBase::initialReaderIndex (const DisplayChannelMutableBase& channel) noexcept
{
    // The mask wraps the step back: with length 8, a write index of 5 gives 4, and a write index
    // of 0 gives 7, the last entry.
    return (channel.getWriteIndex() - 1) & (channel.getLength() - 1);
}
