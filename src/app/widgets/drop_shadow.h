#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>

namespace vandrelle {

// A soft shadow under a rounded rectangle, as CSS's box-shadow draws it (an
// offset, a blur radius, a colour), kept as a blurred mask per size: GTK
// blurs a CSS shadow again on every paint, in software, which made a page's
// floating button a sizeable share of each of its frames.
struct DropShadow {
  double offsetY = 0;
  int blurRadius = 0;
  double alpha = 0;  // of black
  double cornerRadius = 0;

  // How far the shadow reaches past the rectangle on every side.
  int reach() const;
  // Paints the shadow of the rectangle at (0, 0), `width` × `height`.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) const;
};

}  // namespace vandrelle
