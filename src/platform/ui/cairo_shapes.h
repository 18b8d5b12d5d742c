#pragma once

#include <cairomm/context.h>

namespace vandrelle {

// Adds a rectangle with corners rounded by `radius` (clamped to fit) to the
// current path.
void roundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                      double radius);

}  // namespace vandrelle
