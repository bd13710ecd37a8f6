#pragma once

#include <memory>

/** Gives a parameter made with new to a parameter layout, which owns it from then on:
    `layout.add (handOver (gainParameter), ...)`. The raw pointer stays valid for the
    processor's life, as the layout's tree keeps the parameter. Message thread. */
template <typename Parameter> std::unique_ptr<Parameter> handOver (Parameter* parameter) noexcept
{
    return std::unique_ptr<Parameter> (parameter);
}
