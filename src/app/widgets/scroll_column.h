#pragma once

#include <gtkmm/layout.h>

namespace vandrelle {

// The content of a page that scrolls vertically in a Gtk::ScrolledWindow:
// one child, as wide as the view and as tall as it asks to be at that width
// (at least the view's height), scrolled by moving the window it lies in.
// A plain viewport keeps a copy of what it showed instead, and on every step
// of a scroll copies the part still in view through a new X pixmap of that
// size and back: under Xvfb, more work for the X server than drawing the
// view again, and a pixmap of a size it never held stalls a frame.
//
// Threads: main loop only.
class ScrollColumn : public Gtk::Layout {
 public:
  ScrollColumn();

  // Puts `child` in the column, once; whoever owns it keeps it (a managed
  // child is the column's).
  void setChild(Gtk::Widget& child);
  Gtk::Widget* child() const { return child_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_remove(Gtk::Widget* widget) override;

 private:
  // Where the child lies in the column's scrolled window for `view`.
  Gtk::Allocation childPlace(const Gtk::Allocation& view) const;
  bool childShown() const { return child_ && child_->get_visible(); }

  Gtk::Widget* child_ = nullptr;
};

}  // namespace vandrelle
