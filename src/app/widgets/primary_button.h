#pragma once

#include <gtkmm/button.h>

#include <functional>
#include <string>

namespace vandrelle {

// The filled main action of a page or sheet: as wide as its parent, 52 high,
// `primary` fill with a bold label in `background`. Without an action it is
// disabled.
//
// Threads: main loop only.
class PrimaryButton : public Gtk::Button {
 public:
  static constexpr int kHeight = 52;
  PrimaryButton(std::function<void()> onTap, const std::string& label);

 private:
  std::function<void()> onTap_;
};

}  // namespace vandrelle
