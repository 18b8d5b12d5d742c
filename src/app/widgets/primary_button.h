#pragma once

#include <gtkmm/button.h>
#include <gtkmm/spinner.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vandrelle {

// The filled main action of a page or sheet: as wide as its parent, 52 high,
// `primary` fill with a bold label in `background`, an icon before the label
// when given. Without an action it is disabled. Its label is its accessible
// name. While busy a small spinner stands in for the label and the button
// cannot be pressed.
//
// Threads: main loop only.
class PrimaryButton : public Gtk::Button {
 public:
  static constexpr int kHeight = 52;
  PrimaryButton(std::function<void()> onTap, const std::string& label, std::optional<std::uint32_t> icon = {});
  ~PrimaryButton() override;

  void setBusy(bool busy);
  // A new label (and accessible name) for a button made without an icon;
  // kept while busy and shown again after.
  void setLabel(const std::string& label);
  bool isBusy() const { return idleContent_ != nullptr; }

 private:
  std::function<void()> onTap_;
  Gtk::Widget* idleContent_ = nullptr;  // the label, held by this button while busy

  // Widgets
  Gtk::Spinner spinner_;
};

}  // namespace vandrelle
