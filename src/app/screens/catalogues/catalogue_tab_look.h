#pragma once

#include "app/widgets/segmented_choice.h"

namespace vandrelle {

// How a catalogue page's tab bar marks the selected tab: the categories'
// pill (the label in `primary` on a light tint of it) or the asset classes'
// indicator (a `primary` line under the label, no fill).
enum class CatalogueTabLook { pill, underline };

// Restyles the segments of `tabs`, above the app's style sheet, so that they
// follow theme changes as the sheet's own rules do.
//
// Threads: main loop only.
void applyCatalogueTabLook(SegmentedChoice& tabs, std::size_t count, CatalogueTabLook look);

}  // namespace vandrelle
