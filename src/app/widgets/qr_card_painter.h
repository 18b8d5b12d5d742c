#pragma once

#include <cairomm/context.h>

#include "app/widgets/qr_matrix.h"

namespace vandrelle {

// Where a QR card lies in a square of `side` pixels: whole-pixel modules (at
// least 1) as large as fit the code and its quiet zone of four modules on
// every side, the card centred.
struct QrCardLayout {
  static constexpr int kQuietModules = 4;

  int modulePixels = 1;
  int cardSide = 0;  // the code and its quiet zone
  int origin = 0;    // of the card, on both axes

  static QrCardLayout fit(int side, int matrixWidth);
  // The top left pixel of module (row, column).
  int moduleX(int column) const { return origin + (kQuietModules + column) * modulePixels; }
  int moduleY(int row) const { return origin + (kQuietModules + row) * modulePixels; }
};

// Paints the white card with rounded corners (inside the quiet zone) and the
// dark modules in black, each row's runs of dark modules as one rectangle,
// without antialiasing so every module edge lies on a pixel edge.
//
// Threads: any, on a context of its own.
void paintQrCard(const Cairo::RefPtr<Cairo::Context>& cairo, const QrMatrix& matrix, const QrCardLayout& layout);

}  // namespace vandrelle
