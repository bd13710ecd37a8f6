#pragma once

#include <core/meters/DisplayChannelMutableBase.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Base of every meter and curve display: the channels it reads, a display range and
    the reducers that turn the entries written since a display last looked into one
    number.

    A reader index is the display's own position in a channel's ring. The reducers
    read without locks (an entry being overwritten only feeds a drawing) and allocate
    nothing, so they may run on the message thread or the OpenGL thread.

    The source list itself has no lock here: the OpenGL displays guard it with their
    display lock, the software-only displays use it on the message thread. */
class MeterDisplayBase : public juce::Component
{
public:
    MeterDisplayBase() = default;
    ~MeterDisplayBase() override;

    /** Appends a channel (not owned; the processor outlives the display) and returns
        its index, or -1 for a null channel. */
    virtual int addSource (DisplayChannelMutableBase* channel);
    /** Removes the source at index; false when there is none. */
    virtual bool removeSource (int index);
    /** Empties the source list. */
    virtual void removeAllSources();
    /** Replaces the source at index when there is one. */
    virtual void setSource (int index, DisplayChannelMutableBase* channel);
    /** Empties the source list (displays with per-source records drop those too). */
    virtual bool clearSources();
    /** Stores the display range, in the display's own unit. */
    virtual void setRange (float minimum, float maximum);

    /** The smallest entry minimum from the reader index up to the write index, starting
        from the entry before the reader (so a call with nothing new repeats the value
        last seen). Reads to the end of the ring when the writer has wrapped (or the
        write index is out of range) and then restarts the reader at 0. */
    virtual float getMinimum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept;
    /** As getMinimum, with the largest entry maximum. */
    virtual float getMaximum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept;
    /** The mean of the midpoints of the new entries; with nothing new, the midpoint of
        the entry before the reader. Same reading window and reader update. */
    virtual float getMean (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) const noexcept;

    int getNumSources() const noexcept { return static_cast<int> (sources.size()); }
    DisplayChannelMutableBase* getSource (int index) const noexcept;
    float getRangeMinimum() const noexcept { return rangeMinimum; }
    float getRangeMaximum() const noexcept { return rangeMaximum; }

    /** The reducers as plain functions, for tests and for code without a display. */
    static float reduceMinimum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept;
    static float reduceMaximum (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept;
    static float reduceMean (const DisplayChannelMutableBase& channel, int writeIndex, int& readerIndex) noexcept;

    /** Where a new source's reader starts: one before the write index, so that the first
        reading covers the newest entry. */
    static int initialReaderIndex (const DisplayChannelMutableBase& channel) noexcept;

protected:
    float rangeMinimum = 0.0f;
    float rangeMaximum = 1.0f;
    std::vector<DisplayChannelMutableBase*> sources;

private:
    JUCE_DECLARE_NON_COPYABLE (MeterDisplayBase)
};
