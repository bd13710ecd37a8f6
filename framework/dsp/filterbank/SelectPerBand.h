#pragma once

/** out[i] = a[i] ≥ b[i] ? ifTrue[i] : ifFalse[i]; a comparison with a NaN is false. out may
    be any of the operands. */
template <int N>
void selectPerBand (float* out, const float* a, const float* b, const float* ifTrue, const float* ifFalse) noexcept
{
    for (int i = 0; i < N; ++i)
        out[i] = a[i] >= b[i] ? ifTrue[i] : ifFalse[i];
}
