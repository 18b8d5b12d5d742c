#pragma once

#include <string>
#include <vector>

#include "app/widgets/charts/allocation_grouping.h"
#include "app/widgets/charts/allocation_look.h"
#include "app/widgets/charts/donut_section.h"

namespace vandrelle {

// One legend row of an allocation donut card.
struct AllocationLegendRow {
  std::string label;
  std::string figures;  // "8%  (€500)"
  Color color;

  bool operator==(const AllocationLegendRow&) const = default;
};

// What an allocation donut card shows for a grouping, before any widget.
struct AllocationView {
  std::vector<DonutSection> sections;
  std::vector<std::string> sectionNames;  // what assistive technology reads for each section
  std::vector<AllocationLegendRow> legend;
  std::string total;  // "€5500"
};

// One ring section per key in the grouping's order, each in the palette
// colour of its position with its share in bold white inside the ring ("8%",
// whatever its size), except the touched one, which stands out (radius 48)
// with its amount outside the ring ("€500"); one legend row per key; the
// printed total. Amounts are absolute in sections and legend; the total
// keeps its sign.
//
// Threads: any.
AllocationView allocationView(AllocationSide side, const AllocationGrouping& grouping, int touchedIndex,
                              const std::string& currencySymbol);

}  // namespace vandrelle
