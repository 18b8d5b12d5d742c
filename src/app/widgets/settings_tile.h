#pragma once

#include "app/widgets/control_tile.h"
#include "app/widgets/glass_tile.h"

namespace vandrelle {

// A row of the settings page: a glass card with radius 16; the colour of the
// icon is the given one or `primary`.
class SettingsTile : public GlassTile {
 public:
  static constexpr double kCornerRadius = 16;
  // The gap between the rows of one settings section.
  static constexpr int kSectionRowGap = 12;
  explicit SettingsTile(const TileContent& content) : GlassTile(content, kCornerRadius) {}

  // A managed row carrying the widget name that tests and the page find it by.
  static SettingsTile& named(const char* name, const TileContent& content) {
    auto* row = Gtk::manage(new SettingsTile(content));
    row->set_name(name);
    return *row;
  }
  // A managed row whose trailing widget, `content.trailing`, is a control of
  // its own (see ControlTile).
  static ControlTile& withControl(const char* name, const TileContent& content) {
    return *Gtk::manage(new ControlTile(name, content, kCornerRadius));
  }
};

}  // namespace vandrelle
