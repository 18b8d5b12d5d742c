#pragma once

#include <atk/atk.h>
#include <glib-object.h>

namespace vandrelle {

// The accessible type of DonutCanvas: a chart whose children are its drawn
// sections, one list item per section named by the canvas
// (DonutCanvas::setSectionNames), so assistive technology can read what
// Cairo drew.
//
// Threads: main loop only.
GType donutAccessibleType();

}  // namespace vandrelle
