#pragma once

#include <atomic>

/** A parameter's value, written by the host or the message thread and read by the
    audio thread: a std::atomic<float> read and written with relaxed ordering, so a
    value is never torn and never waits. It reads and assigns like a float. Nothing
    else is published through it, so no stronger ordering is needed. */
class ParameterValue
{
public:
    static_assert (std::atomic<float>::is_always_lock_free, "parameter values must be lock-free");

    ParameterValue (float initial = 0.0f) noexcept : value (initial) {}

    ParameterValue (const ParameterValue&) = delete;
    ParameterValue& operator= (const ParameterValue&) = delete;

    float load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (float newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

    operator float() const noexcept { return load(); }
    ParameterValue& operator= (float newValue) noexcept
    {
        store (newValue);
        return *this;
    }

private:
    std::atomic<float> value;
};
