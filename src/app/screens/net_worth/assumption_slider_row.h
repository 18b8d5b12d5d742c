#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <functional>
#include <string>

#include "app/screens/net_worth/projection_assumptions.h"

namespace vandrelle {

// One assumption row: the label at the left, the value text at the right
// (primary colour, bold, underlined; pressing it runs `onValuePressed`), and
// below them a continuous slider over the row's track whose moves hand the
// new position to `onSlid`.
//
// `showValue` places the slider from code with its handler blocked: a value past
// the track leaves the slider resting at the track's end without GTK's
// clamped value ever coming back as a move.
//
// Named "<key>_row"; children "<key>_label", "<key>_value", "<key>_slider".
// Threads: main loop only.
class AssumptionSliderRow : public Gtk::Box {
 public:
  AssumptionSliderRow(const projections::AssumptionRow& row, std::function<void(double position)> onSlid,
                      std::function<void()> onValuePressed);

  void showValue(const std::string& valueText, double position);

  Gtk::Button& valueButton() { return valueButton_; }
  Gtk::Scale& slider() { return slider_; }
  std::string valueText() const { return valueLabel_.get_text(); }

 private:
  sigc::connection slid_;

  // Widgets
  Gtk::Box top_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label label_;
  Gtk::Button valueButton_;
  Gtk::Label valueLabel_;
  Gtk::Scale slider_{Gtk::ORIENTATION_HORIZONTAL};
};

}  // namespace vandrelle
