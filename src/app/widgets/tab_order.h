#pragma once

#include <gtkmm/container.h>

#include <optional>
#include <vector>

namespace vandrelle {

// Tab within `container` through `order` (Shift+Tab backwards), for a
// container whose children overlap: GTK's own order compares the children's
// centres, and a control laid over the end of a row may have its centre a
// pixel above the row's, which would put it first. For Tab and Shift+Tab it
// gives what a container's focus handler returns (whether the focus stays
// inside); for other directions none, for the container's own handling.
std::optional<bool> moveFocusInOrder(Gtk::Container& container, std::vector<Gtk::Widget*> order,
                                     Gtk::DirectionType direction);

}  // namespace vandrelle
