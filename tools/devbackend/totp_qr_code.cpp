/*
 * Renders text as an SVG QR code: libqrencode encodes the text, and each dark module becomes a
 * one-unit square in a single path, shifted by a four-module white margin.
 */
#include "tools/devbackend/totp_qr_code.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace vandrelle::devbackend {
namespace {

constexpr int kQuietZone = 4;

// Lets unique_ptr release the encoder's result with QRcode_free on every exit, including the throw
// below.
struct QrDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::string qrCodeSvg(const std::string& text) {
  std::unique_ptr<QRcode, QrDeleter> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  if (!code) throw std::runtime_error("Cannot encode the QR code");
  // A symbol 21 modules wide gives a 29-unit view box.
  const int size = code->width + 2 * kQuietZone;
  std::string path;
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)
        path += "M" + std::to_string(x + kQuietZone) + " " + std::to_string(y + kQuietZone) + "h1v1h-1z";
  const auto box = std::to_string(size);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + box + " " + box +
         "\" shape-rendering=\"crispEdges\"><rect width=\"" + box + "\" height=\"" + box +
         "\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + path + "\"/></svg>";
}

}  // namespace vandrelle::devbackend
