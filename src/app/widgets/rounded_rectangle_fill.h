#pragma once

#include <cairomm/context.h>

namespace vandrelle {

// Fills a rectangle with corners rounded by `radius` (as roundedRectangle
// shapes it) with the context's current source.
//
// Where the rectangle lands on whole device pixels under a plain translation,
// the fill goes through a coverage mask made once per size, radius and
// device scale: laying the curved edge out anew costs many times as much as
// the fill, and badges paint the same few shapes over and over. Anywhere
// else the path is filled as usual. The path is left empty either way.
//
// Threads: main loop only.
void fillRoundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius);

}  // namespace vandrelle
