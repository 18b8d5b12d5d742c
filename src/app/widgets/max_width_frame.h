#pragma once

#include <gtkmm/bin.h>

namespace vandrelle {

// Gives its child the whole width up to `maxWidth`, centred beyond that:
// content that stays readable on a wide window.
//
// Threads: main loop only.
class MaxWidthFrame : public Gtk::Bin {
 public:
  explicit MaxWidthFrame(int maxWidth);

  int maxWidth() const { return maxWidth_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // The width the frame has, or else its nearest placed ancestor's.
  int likelyWidth() const;

  int maxWidth_;
};

}  // namespace vandrelle
