#pragma once

#include <gtkmm/container.h>

#include <vector>

namespace vandrelle {

// 1 or 2: two columns only when `width` is strictly wider than `threshold`
// (700 wide with a threshold of 700 is one column, 701 two).
int columnsFor(int width, int threshold);

// Lays its children out in rows of one or two, by its own width
// (`columnsFor(width, threshold)`), `spacing` apart in both directions; in
// two columns each child gets (width − spacing) / 2 and a row is as high as
// its taller child. The height is asked for the width GTK offers (height for
// width), so the choice of columns never feeds back into the width: a
// resize lays out once, with no loop.
//
// Threads: main loop only.
class ResponsiveColumns : public Gtk::Container {
 public:
  ResponsiveColumns(int threshold, int spacing);
  // Columns `columnSpacing` apart and rows `rowSpacing` apart.
  ResponsiveColumns(int threshold, int columnSpacing, int rowSpacing);
  ~ResponsiveColumns() override;

  // Appends managed `child`.
  void append(Gtk::Widget& child);

  int threshold() const { return threshold_; }
  // The columns of the last layout.
  int columns() const { return columns_; }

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
  std::vector<Gtk::Widget*> visibleChildren() const;
  // The height of each row at `width`, in the columns that width gives.
  std::vector<int> rowHeights(int width) const;

  int threshold_;
  int spacing_;  // between the two columns
  int rowSpacing_;
  int columns_ = 1;
  std::vector<Gtk::Widget*> children_;  // managed by GTK once added
};

}  // namespace vandrelle
