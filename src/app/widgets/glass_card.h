#pragma once

#include <gtkmm/box.h>

namespace vandrelle {

// A panel with the glass-card decoration of `AppTheme::glassCard` (the
// palette's surface at alpha 200, a 1-unit border line, rounded corners and
// one soft shadow below) at the given corner radius, holding a vertical
// column of children inside `padding`. Follows theme changes, as its look
// comes from the app's style sheet (class "glass-card").
//
// Threads: main loop only.
class GlassCard : public Gtk::Box {
 public:
  static constexpr double kDefaultRadius = 20;
  static constexpr int kDefaultPadding = 16;

  explicit GlassCard(double cornerRadius = kDefaultRadius, int padding = kDefaultPadding, int spacing = 0);
  // A card around one child that the caller has made managed.
  explicit GlassCard(Gtk::Widget& child, double cornerRadius = kDefaultRadius, int padding = kDefaultPadding);

  double cornerRadius() const { return cornerRadius_; }

 private:
  double cornerRadius_;
};

}  // namespace vandrelle
