// Measures FFTW's plans for every transform size the filter bank may plan and writes the
// wisdom as the C++ source that the filter-bank library builds in (see FftWisdom.h).
//
// Usage: orvane_make_fft_wisdom <output.cpp>. Run it on an otherwise idle machine: the
// planner times its candidates, and a busy machine makes it choose worse ones.

#include <dsp/filterbank/FftPlanShapes.h>

#include <fftw3.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// The bank plans real transforms of its frame length and half of it (32 to 16384 points)
// and split complex transforms of up to 2048 points (PairedInverseFft); one size more each way
// leaves room for a longer frame.
constexpr int smallestSize = 16;
constexpr int largestRealSize = 32768;
constexpr int largestComplexSize = 4096;

bool measure (void* (*shape) (int, unsigned), int size, const char* name)
{
    void* plan = shape (size, FFTW_MEASURE);
    if (plan == nullptr)
    {
        std::fprintf (stderr, "FFTW refused to plan %s of %d points\n", name, size);
        return false;
    }
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }

    for (int size = smallestSize; size <= largestRealSize; size *= 2)
        if (! measure (FftPlanShapes::realForward, size, "a real forward transform")
            || ! measure (FftPlanShapes::realBackward, size, "a real inverse transform"))
            return 1;
    for (int size = smallestSize; size <= largestComplexSize; size *= 2)
        if (! measure (FftPlanShapes::splitComplex, size, "a split complex transform"))
            return 1;

    char* wisdom = fftwf_export_wisdom_to_string();
    if (wisdom == nullptr)
        return 1;
    const std::string text (wisdom);
    fftwf_free (wisdom);

    std::ofstream out (argv[1], std::ios::binary);
    out << "// Written by tools/make-fft-wisdom.sh from FFTW's measurements; do not edit.\n"
           "// clang-format off\n"
           "extern const char* const fftBuiltInWisdom;\n"
           "const char* const fftBuiltInWisdom = R\"wisdom(\n"
        << text << ")wisdom\";\n";
    return out.good() ? 0 : 1;
}
