#pragma once

#include <gtkmm/box.h>

namespace vandrelle {

// A column that shows one of its pages at a time, sized to that page. Unlike
// a Gtk::Stack it has no window of its own, so a page may draw past its
// edges (the soft shadows of cards are not cut off).
//
// Threads: main loop only.
class PageSwitchBox : public Gtk::Box {
 public:
  PageSwitchBox() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}

  // Adds `page` (managed or a member), shown and kept out of show_all, so
  // only showPage decides whether it shows; the first page added shows.
  void addPage(Gtk::Widget& page);
  void showPage(Gtk::Widget& page);
  Gtk::Widget* shownPage() const { return shown_; }

 private:
  Gtk::Widget* shown_ = nullptr;  // one of the pages, managed by this box or its owner
};

}  // namespace vandrelle
