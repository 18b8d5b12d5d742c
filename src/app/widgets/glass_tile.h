#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/config/app_theme_colors.h"
#include "app/config/color.h"
#include "app/widgets/interactive_glow.h"

namespace vandrelle {

// What a settings or menu row shows.
struct TileContent {
  std::uint32_t icon = 0;
  std::string title;
  std::optional<std::string> subtitle;
  std::function<void()> onTap;
  // Managed; a chevron when absent. Something to look at only: a control
  // (switch, drop-down) goes through ControlTile.
  Gtk::Widget* trailing = nullptr;
  std::optional<Color> color;       // `primary` when absent
  // A colour of the shown palette instead, followed when the theme changes.
  std::optional<Color AppThemeColors::*> paletteColor;
};

// A row on a glass card, tappable as a whole: icon badge, title (with the
// subtitle below when given), then the trailing widget or a chevron.
// Children named "tile_icon", "tile_title", "tile_subtitle", "tile_chevron". The title is
// its accessible name, the subtitle its description.
//
// Threads: main loop only.
class GlassTile : public InteractiveGlow {
 public:
  GlassTile(const TileContent& content, double cornerRadius);

  Gtk::Label& title() { return *title_; }
  // Replaces the subtitle's text and the accessible description; a tile made
  // without a subtitle gets one.
  void setSubtitle(const std::string& subtitle);

 private:
  Gtk::Label* title_ = nullptr;     // managed by the card
  Gtk::Label* subtitle_ = nullptr;  // managed by the card; null without a subtitle
  Gtk::Box* textColumn_ = nullptr;  // managed by the card
};

}  // namespace vandrelle
