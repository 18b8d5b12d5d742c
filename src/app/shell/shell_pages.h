#pragma once

#include <gtkmm/widget.h>

#include <optional>
#include <vector>

#include "app/widgets/responsive_scaffold.h"

namespace vandrelle {

class ScreenContext;

// The navigation shell's page table and bottom bar.
namespace shell_pages {

// A freshly built, managed page for `index` (0 to 12); pages 5, 6 and 8 are
// empty.
Gtk::Widget& build(int index, const ScreenContext& context);

// The four bar items: "Home", "Budgeting", "Net Worth", "More".
const std::vector<NavigationItem>& navigationItems();

// The bar item highlighted on page `index`: 1 on page 1, 2 on page 2, 3
// ("More") on page 4 and pages 6 to 12, otherwise 0 ("Home").
int highlightedItem(int index);

// The page that bar item `item` shows (0, 1, 2, 4); none for another number.
std::optional<int> pageOfItem(int item);

// Where Escape goes from page `index`: the page its back arrow leads to.
std::optional<int> backTarget(int index);

}  // namespace shell_pages
}  // namespace vandrelle
