#pragma once

#include <atomic>

/** Where the half of a LatchedValue that is written comes from. */
enum class StagedFrom
{
    /** Any thread may stage: the staged half is a lock-free atomic. */
    anyThread,
    /** Only the thread that latches stages (the per-block update on the audio thread):
        the staged half is a plain value, so whole arrays can be held back. */
    latchingThread,
    /** The staged half travels elsewhere (a band layout's exchange, say): the value
        holds its live half alone, and whatever takes the staged half over writes it. */
    elsewhere
};

/** A value written in one half and copied by latch() into the half the engines read
    during a block, so that what they read changes only where the per-block update
    decides: at the start of a block, or not while an engine swap is fading out.

    Either half is a public field: `staged` is written (by the update or, with
    StagedFrom::anyThread, by any thread), `live` is what the engines read on the
    audio thread. latch() and set() run on the audio thread (or the preparing one with
    audio stopped) and never block. */
template <typename T, StagedFrom from = StagedFrom::anyThread> struct LatchedValue
{
    static_assert (std::atomic<T>::is_always_lock_free, "values staged from any thread must be lock-free");

    LatchedValue() noexcept : LatchedValue (T {}, T {}) {}
    LatchedValue (T stagedValue, T liveValue) noexcept : staged (stagedValue), live (liveValue) {}

    void latch() noexcept { live = staged.load (std::memory_order_relaxed); }

    /** Writes both halves: a value that reaches the engines at once. */
    void set (T value) noexcept
    {
        staged.store (value, std::memory_order_relaxed);
        live = value;
    }

    std::atomic<T> staged;
    T live;
};

template <typename T> struct LatchedValue<T, StagedFrom::latchingThread>
{
    T staged {};
    T live {};

    void latch() noexcept { live = staged; }

    /** Writes both halves: a value that reaches the engines at once. */
    void set (const T& value) noexcept { staged = live = value; }
};

template <typename T> struct LatchedValue<T, StagedFrom::elsewhere>
{
    T live;
};
