#pragma once

#include <cairomm/context.h>

namespace vandrelle {

// Adds a rectangle with corners rounded by `radius` to the current path. Any
// size is accepted: a negative side spans the other way from (x, y), the
// radius is clamped to [0, half the shorter side] (not a number counts as 0),
// and an empty rectangle (a side of zero or not finite) adds nothing.
void roundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                      double radius);

}  // namespace vandrelle
