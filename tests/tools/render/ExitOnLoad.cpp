// A stand-in for a plug-in that ends its host's process, with success, as soon as
// its binary is loaded: the render tool must not report that as a render.
#include <cstdlib>

namespace
{
__attribute__ ((constructor)) void endTheHostingProcess()
{
    std::exit (0);
}
} // namespace
