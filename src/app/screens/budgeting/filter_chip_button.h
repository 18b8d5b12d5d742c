#pragma once

#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>

namespace vandrelle {

// One chip of the transactions tab's rows: a small rounded label, tinted
// with the primary colour while highlighted. The owner decides the
// highlight: a press runs `onTap` and leaves the pressed look to the next
// setHighlighted. A toggle button, so assistive tools read the highlight as
// its pressed state; its label is its accessible name. Named "filter_chip"
// unless given another name.
//
// Threads: main loop only.
class FilterChipButton : public Gtk::ToggleButton {
 public:
  FilterChipButton(const std::string& label, std::function<void()> onTap);

  void setLabel(const std::string& label);
  void setHighlighted(bool highlighted);
  bool highlighted() const { return highlighted_; }

 private:
  std::function<void()> onTap_;
  bool highlighted_ = false;
  bool updating_ = false;
};

}  // namespace vandrelle
