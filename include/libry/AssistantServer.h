#pragma once

namespace ry
{
/** The assistant server a host creates on an API object. Its operations are added
    together with the assistant engine; the account client already uses the detail
    levels of a round description. */
class AssistantServer
{
public:
    virtual ~AssistantServer() = default;

    /** Detail level of a round description. */
    enum class Verbosity
    {
        low = 0,
        medium = 1,
        high = 2
    };
};
} // namespace ry
