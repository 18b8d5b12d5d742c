/*
 * Moves Tab focus through a caller-given widget order instead of GTK's geometric one.
 */
#include "app/widgets/tab_order.h"

#include <algorithm>

namespace vandrelle {

std::optional<bool> moveFocusInOrder(Gtk::Container& container, std::vector<Gtk::Widget*> order,
                                     Gtk::DirectionType direction) {
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) return std::nullopt;
  // Reversing the copy turns Shift+Tab into the same forward walk.
  if (direction == Gtk::DIR_TAB_BACKWARD) std::reverse(order.begin(), order.end());
  const auto current = std::find(order.begin(), order.end(), container.get_focus_child());
  // The walk starts at the focused child, so it can move focus within itself first, or at the
  // front when no listed child has focus; false means focus leaves the container.
  for (auto next = current == order.end() ? order.begin() : current; next != order.end(); ++next)
    if (*next && (*next)->child_focus(direction)) return true;
  return false;
}

}  // namespace vandrelle
