#pragma once

#include <span>
#include <string>

#include "app/config/color.h"
#include "app/widgets/charts/allocation_side.h"

namespace vandrelle {

// Everything in which the two allocation donut cards differ on screen: their
// words, their palette and the names assistive technology reads.
struct AllocationLook {
  std::string title;
  std::string emptyText;
  std::string totalCaption;         // above the amount (wide)
  std::string compactTotalCaption;  // directly followed by the amount
  std::string panelName;            // the whole card
  std::string chartName;            // the drawn donut
  std::span<const Color> palette;

  // The colour of the key at `position` (from 0): the palette over again.
  Color colorAt(std::size_t position) const { return palette[position % palette.size()]; }
};

// Threads: any.
const AllocationLook& allocationLook(AllocationSide side);

}  // namespace vandrelle
