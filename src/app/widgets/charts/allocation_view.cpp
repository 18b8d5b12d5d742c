/*
 * Turns a grouping into what the card shows before any widget exists. Each key in the grouping's
 * order yields a ring section, an accessible name and a legend row, so position i in all three
 * refers to the same key and colour. The signed printed total becomes the total text.
 */
#include "app/widgets/charts/allocation_view.h"

#include <cmath>

#include "app/widgets/charts/asset_class_label.h"
#include "app/widgets/charts/chart_texts.h"

namespace vandrelle {
namespace {

constexpr double kAllocationSectionRadius = 40;
// The touched section is drawn 8 wider than the rest.
constexpr double kAllocationTouchedRadius = 48;
constexpr int kAllocationTitleWeight = 700;

}  // namespace

AllocationView allocationView(AllocationSide side, const AllocationGrouping& grouping, int touchedIndex,
                              const std::string& currencySymbol) {
  const AllocationLook& look = allocationLook(side);
  AllocationView view;
  for (std::size_t i = 0; i < grouping.groups.size(); ++i) {
    const AllocationGroup& group = grouping.groups[i];
    const double size = std::abs(group.amount);
    // An index that matches no position, such as a negative one, leaves every section plain.
    const bool touched = static_cast<int>(i) == touchedIndex;
    const std::string label = labelForAssetClass(group.key, side);
    // The share uses the absolute size against the share base, so a negative asset still shows a
    // positive share.
    const std::string share = shareText(size, grouping.shareBase);
    const std::string amount = amountText(currencySymbol, size);
    view.sections.push_back({
        .value = size,
        .color = look.colorAt(i),
        .radius = touched ? kAllocationTouchedRadius : kAllocationSectionRadius,
        .title = touched ? amount : share,
        .titleSize = touched ? 11.0 : 10.0,
        .titleWeight = kAllocationTitleWeight,
        .titleOffset = touched ? 1.4 : 0.6,
    });
    // For example, an untouched section reads "<label> 8%" and a touched one reads "<label> €500
    // (8%)".
    view.sectionNames.push_back(label + " " + (touched ? amount + " (" + share + ")" : share));
    view.legend.push_back({label, legendFiguresText(size, grouping.shareBase, currencySymbol), look.colorAt(i)});
  }
  // The printed total keeps its sign, unlike the sections and the legend.
  view.total = amountText(currencySymbol, grouping.printedTotal);
  return view;
}

}  // namespace vandrelle
