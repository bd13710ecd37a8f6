#pragma once

#include <cstddef>

/** The limiter's two logo drawings as SVG text, drawn in opaque black so the logo
    component can recolour them with the scheme's text colour. */
namespace AltivoLogos
{
/** The wide word mark, view box 4317 × 432. */
const char* wideSvg() noexcept;
std::size_t wideSvgSize() noexcept;
/** The compact mark, view box 2588 × 890. */
const char* smallSvg() noexcept;
std::size_t smallSvgSize() noexcept;
} // namespace AltivoLogos
