#pragma once

#include <gtkmm/container.h>

namespace vandrelle {

// Shows one of two children by its own width: `wide` when the width is
// strictly greater than `threshold` (columnsFor's rule), else `narrow`. The
// height is asked for the width GTK offers (height for width), so the choice
// never feeds back into the width and a resize lays out once. The child not
// chosen is kept but not drawn.
//
// Threads: main loop only.
class WidthChoice : public Gtk::Container {
 public:
  // `wide` and `narrow` are managed.
  WidthChoice(int threshold, Gtk::Widget& wide, Gtk::Widget& narrow);
  ~WidthChoice() override;

  // Whether the last layout chose the wide child.
  bool showsWide() const { return showsWide_; }

 protected:
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  GType child_type_vfunc() const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Gtk::Widget* chosen(int width) const;

  int threshold_;
  Gtk::Widget* wide_ = nullptr;    // managed by GTK once added
  Gtk::Widget* narrow_ = nullptr;  // managed by GTK once added
  bool showsWide_ = false;
};

}  // namespace vandrelle
