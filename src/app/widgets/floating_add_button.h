#pragma once

#include <gtkmm/button.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/widgets/drop_shadow.h"

namespace vandrelle {

// The round-cornered "+" button that floats over the lower right corner of a
// page (56 × 56, the icon at 28 px in the background colour on `primary`).
// Put it on the page's overlay: it aligns itself to the end corner with a
// 16 px margin. Its accessible name says what it adds ("Add account").
// Extended, it shows that name beside the icon, as wide as both need. A
// page whose action is not an addition gives its own icon. Its shadow
// (4 px down, 8 px blur, black at 30 %) is drawn from a kept mask.
//
// Threads: main loop only.
class FloatingAddButton : public Gtk::Button {
 public:
  static constexpr std::uint32_t kAddIcon = 0xE145;  // "add" in the Material icon font
  static constexpr int kMargin = 16;

  enum class Look { iconOnly, extended };

  FloatingAddButton(std::function<void()> onTap, const std::string& accessibleName = "Add",
                    Look look = Look::iconOnly, std::uint32_t icon = kAddIcon);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_unmap() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static constexpr DropShadow kShadow{.offsetY = 4, .blurRadius = 8, .alpha = 0.3, .cornerRadius = 16};

  std::function<void()> onTap_;
};

}  // namespace vandrelle
