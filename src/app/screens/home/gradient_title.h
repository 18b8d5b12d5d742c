#pragma once

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include <string>

namespace vandrelle {

// A title whose letters are painted with a horizontal gradient from the
// palette's `primary` to its `tertiary` (28 px, weight 800), following theme
// changes. Drawn on its parent's window; to screen readers it is a label of its text.
//
// Threads: main loop only.
class GradientTitle : public Gtk::Widget {
 public:
  explicit GradientTitle(const std::string& text);

  std::string text() const { return layout_->get_text(); }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glib::RefPtr<Pango::Layout> layout_;
};

}  // namespace vandrelle
