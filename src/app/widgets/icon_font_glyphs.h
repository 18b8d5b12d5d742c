#pragma once

#include <cstdint>

namespace vandrelle {

// The code point to draw for a stored icon code point in the packaged
// "Material Icons" font (fonts-material-design-icons-iconfont). The default
// categories store code points of a newer edition of the font, which the
// packaged one lacks and would draw as empty boxes; each maps to the
// packaged glyph of the same meaning (the salary's to "payments", the
// groceries' to "shopping_cart", ...). So does the savings goals' icon,
// which the packaged font holds as another glyph. Every other code point is drawn as
// stored. Stored values never change; this is for display only.
//
// Threads: any.
std::uint32_t packagedIconCodePoint(std::uint32_t storedCodePoint);

}  // namespace vandrelle
