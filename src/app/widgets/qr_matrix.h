#pragma once

#include <string>
#include <vector>

namespace vandrelle {

// The modules of the QR code of a text, as libqrencode makes it: the smallest
// version that holds the text as 8-bit data at error correction level M.
// `width` modules a side, row by row, true for a dark module; the quiet zone
// is not part of it.
//
// Threads: any.
struct QrMatrix {
  int width = 0;
  std::vector<bool> modules;

  bool dark(int row, int column) const { return modules[static_cast<std::size_t>(row * width + column)]; }

  // Throws std::runtime_error when the text does not fit a QR code.
  static QrMatrix encode(const std::string& text);
};

}  // namespace vandrelle
