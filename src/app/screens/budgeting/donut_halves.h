#pragma once

#include <gtkmm/container.h>

namespace vandrelle {

// Two cards side by side or stacked: the category donuts of the overview
// tab, the dashboard's rows of donuts. From `sideBySideFrom` on,
// one row of two equal halves kGap apart, the first child on the left, the
// second on the right; a hidden child leaves its half empty. Narrower, a
// column of the shown children, kGap apart only when both show. Height for
// width, so the choice never feeds back into the width.
//
// Threads: main loop only.
class DonutHalves : public Gtk::Container {
 public:
  static constexpr int kSideBySideWidth = 760;
  static constexpr int kGap = 16;

  // Both managed; either may be hidden.
  DonutHalves(Gtk::Widget& left, Gtk::Widget& right, int sideBySideFrom = kSideBySideWidth);
  ~DonutHalves() override;

  bool sideBySide(int width) const { return width >= sideBySideFrom_; }

 protected:
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_remove(Gtk::Widget* child) override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static int heightAt(const Gtk::Widget* child, int width);

  int sideBySideFrom_;
  Gtk::Widget* left_;   // managed by GTK once parented
  Gtk::Widget* right_;  // managed by GTK once parented
};

}  // namespace vandrelle
