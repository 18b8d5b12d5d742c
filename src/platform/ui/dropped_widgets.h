#pragma once

#include <gtkmm/bin.h>
#include <sigc++/connection.h>

#include <memory>
#include <vector>

namespace vandrelle {

// Managed widgets that their container has let go of, waiting to be
// destroyed. gtkmm 3 takes a managed widget back when its container removes
// it, so without this a dropped page would live on, still watching its
// providers and running its callbacks. They are destroyed as soon as the
// current event is over, never inside one of their own handlers (a button may
// replace the page it sits on), and at the latest with this holder, while what
// they borrow still exists.
//
// Threads: main loop only. Owns the widgets it was given.
class DroppedWidgets {
 public:
  DroppedWidgets() = default;
  DroppedWidgets(const DroppedWidgets&) = delete;
  DroppedWidgets& operator=(const DroppedWidgets&) = delete;
  ~DroppedWidgets();

  // Removes `child` from `parent` at once and takes it over when it is
  // managed; a widget someone else owns is only removed.
  void drop(Gtk::Container& parent, Gtk::Widget& child);
  // Drops every child of `parent`.
  void dropAll(Gtk::Container& parent);
  // Drops the managed child of `bin`, when it has one.
  void dropChild(Gtk::Bin& bin);

 private:
  void destroyAll();

  std::vector<std::unique_ptr<Gtk::Widget>> widgets_;
  sigc::connection idle_;
};

}  // namespace vandrelle
