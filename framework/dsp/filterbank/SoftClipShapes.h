#pragma once

/** The family of 26 odd soft-clip polynomials f_s(x) = Σ a(s, p) x^(2p + 1), p = 0 … 13,
    ordered by their slope at the origin a(s, 0): shape 0 is the identity, shapes 1 … 13 the
    normalised integrals of 1 − u^(2k) (k = 13 … 1), shapes 14 … 25 those of
    (1 − u²)^(n − 1) (n = 3 … 14). Every shape has f (1) = 1; every shape from 1 on f′(1) = 0. */
namespace SoftClipShapes
{
constexpr int numShapes = 26;
constexpr int numPowers = 14;

/** Writes a(shape, 0 … 13) into coefficients (zeros above the shape's degree). work holds
    the raw coefficients while a shape is built (numPowers doubles). */
void computeShape (int shape, double* coefficients, double* work) noexcept;
} // namespace SoftClipShapes
