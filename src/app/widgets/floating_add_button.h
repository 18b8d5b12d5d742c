#pragma once

#include <gtkmm/button.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vandrelle {

// The round-cornered "+" button that floats over the lower right corner of a
// page (56 × 56, the icon at 28 px in the background colour on `primary`).
// Put it on the page's overlay: it aligns itself to the end corner with a
// 16 px margin. Its accessible name says what it adds ("Add account").
// Extended, it shows that name beside the icon, as wide as both need. A
// page whose action is not an addition gives its own icon.
//
// Threads: main loop only.
class FloatingAddButton : public Gtk::Button {
 public:
  static constexpr std::uint32_t kAddIcon = 0xE145;  // "add" in the Material icon font
  static constexpr int kMargin = 16;

  enum class Look { iconOnly, extended };

  FloatingAddButton(std::function<void()> onTap, const std::string& accessibleName = "Add",
                    Look look = Look::iconOnly, std::uint32_t icon = kAddIcon);

 private:
  std::function<void()> onTap_;
};

}  // namespace vandrelle
