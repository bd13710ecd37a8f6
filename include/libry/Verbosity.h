#pragma once

namespace ry
{
/** Detail level of a round description: what the assistant asks the service for and the
    account client sends, so it stands apart from both. */
enum class Verbosity
{
    low = 0,
    medium = 1,
    high = 2
};
} // namespace ry
