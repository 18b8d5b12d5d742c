#pragma once

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include "app/config/color.h"

namespace vandrelle {

// A soft shadow under a rounded rectangle, as CSS's box-shadow draws it (an
// offset, a blur radius, a colour), kept as a blurred mask per size: GTK
// blurs a CSS shadow again on every paint, in software, which made a page's
// floating button, and every card, a sizeable share of each of its frames.
//
// Threads: main loop only (the masks are kept in one process-wide store).
struct DropShadow {
  double offsetY = 0;
  int blurRadius = 0;
  double alpha = 0;  // of `color`
  double cornerRadius = 0;
  Color color = Color::fromRgb(0x000000);

  // How far the shadow reaches past the rectangle on every side; past it
  // the shadow is fully clear.
  int reach() const;
  // Paints the shadow of the rectangle at (0, 0), `width` × `height`.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, int width, int height) const;

  // The kept mask of a rectangle's blurred shape: the rectangle at
  // (reach, reach) of a clear image `reach` wider on every side, blurred.
  // The same surface for the same size, corner radius and blur; the store
  // keeps the latest few dozen.
  static Cairo::RefPtr<Cairo::ImageSurface> mask(int width, int height, double cornerRadius, int blurRadius);
  // The same mask blurred afresh from the rectangle's own shape, unkept:
  // `mask` gives these pixels at the cost of a small card's blur.
  static Cairo::RefPtr<Cairo::ImageSurface> blurredShape(int width, int height, double cornerRadius, int blurRadius);
};

}  // namespace vandrelle
