#pragma once

#include "app/config/color.h"

namespace vandrelle {

// Relative luminance and contrast ratio as WCAG 2.1 defines them, for
// choosing text colours that stay readable on whatever lies under them.
double relativeLuminance(Color colour);  // 0 (black) to 1 (white); alpha ignored
double contrastRatio(Color a, Color b);  // 1 to 21, in either order

// `over` (with its alpha) drawn on an opaque `under`.
Color composite(Color over, Color under);

// An opaque edge colour that stands out from `under` by `minimum` (WCAG's
// 3:1 for edges and icons), kept as near `wanted` as it can be: `wanted`
// drawn more opaque, and only when that is not enough either, mixed towards
// `fallback` (a colour that stands out from `under`, such as the secondary
// text colour).
Color edgeStandingOut(Color wanted, Color under, Color fallback, double minimum = 3.0);

}  // namespace vandrelle
