#pragma once

/** Marks a function to be built twice, for AVX2 and for the x86-64 baseline; the loader
    picks the build the machine runs. AVX2 alone, without FMA: the compiler may not fuse
    a multiply and an add, so both builds do the same operations per lane and give the
    same values. Left out where the loader's choice is unavailable or gets in the way
    (other compilers and CPUs, the sanitizer builds). */
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__clang__) && ! defined(__SANITIZE_ADDRESS__)                          \
    && ! defined(__SANITIZE_THREAD__)
#define ORVANE_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
/** As ORVANE_AVX2_CLONES, with everything the function calls built into it, so the
    AVX2 build reaches the per-band loops of its callees. */
#define ORVANE_AVX2_CLONES_FLATTENED __attribute__ ((target_clones ("avx2", "default"), flatten))
#else
#define ORVANE_AVX2_CLONES
#define ORVANE_AVX2_CLONES_FLATTENED
#endif
