#include "app/widgets/qr_matrix.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace vandrelle {
namespace {

struct QrCodeFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QrMatrix QrMatrix::encode(const std::string& text) {
  std::unique_ptr<QRcode, QrCodeFree> code(
      QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
  if (!code) throw std::runtime_error("The text does not fit a QR code");
  QrMatrix matrix{.width = code->width, .modules = {}};
  const std::size_t count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
  matrix.modules.reserve(count);
  // The lowest bit of each byte is the module's colour; the others are
  // libqrencode's own bookkeeping.
  for (std::size_t i = 0; i < count; ++i) matrix.modules.push_back((code->data[i] & 1) != 0);
  return matrix;
}

}  // namespace vandrelle
