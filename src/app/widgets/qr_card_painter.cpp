/*
 * Fits a QR card into a pixel square and paints it: fit sets the module size and offsets, and
 * paintQrCard reads them for each dark run.
 */
#include "app/widgets/qr_card_painter.h"

#include <algorithm>

#include "platform/ui/cairo_shapes.h"

namespace vandrelle {

QrCardLayout QrCardLayout::fit(int side, int matrixWidth) {
  const int modulesPerSide = matrixWidth + 2 * kQuietModules;
  QrCardLayout layout;
  // Flooring keeps modules whole: a 232 square and 25 modules give 33 modules a side, 7 pixels
  // each, a card of 231 and origin 0.
  layout.modulePixels = std::max(1, side / modulesPerSide);
  layout.cardSide = layout.modulePixels * modulesPerSide;
  layout.origin = std::max(0, (side - layout.cardSide) / 2);
  return layout;
}

void paintQrCard(const Cairo::RefPtr<Cairo::Context>& cairo, const QrMatrix& matrix, const QrCardLayout& layout) {
  cairo->save();
  // A two-module radius stays within the four-module quiet zone, so the rounding never clips the
  // code.
  const double radius = 2.0 * layout.modulePixels;
  roundedRectangle(cairo, layout.origin, layout.origin, layout.cardSide, layout.cardSide, radius);
  cairo->set_source_rgb(1, 1, 1);
  cairo->fill();

  cairo->set_antialias(Cairo::ANTIALIAS_NONE);
  cairo->set_source_rgb(0, 0, 0);
  for (int row = 0; row < matrix.width; ++row) {
    for (int column = 0; column < matrix.width;) {
      if (!matrix.dark(row, column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < matrix.width && matrix.dark(row, column)) ++column;
      cairo->rectangle(layout.moduleX(start), layout.moduleY(row), (column - start) * layout.modulePixels,
                       layout.modulePixels);
    }
  }
  // All runs are filled together, once.
  cairo->fill();
  cairo->restore();
}

}  // namespace vandrelle
