/*
 * Shows a QR matrix encoded once at construction, centring the square drawing area in its
 * allocation and leaving the card itself to paintQrCard.
 */
#include "app/widgets/qr_code_view.h"

#include <algorithm>

#include "app/widgets/qr_card_painter.h"

namespace vandrelle {

QrCodeView::QrCodeView(const std::string& text, int side) : matrix_(QrMatrix::encode(text)) {
  set_size_request(side, side);
  set_halign(Gtk::ALIGN_CENTER);
  get_accessible()->set_name("QR code");
  get_accessible()->set_role(Atk::ROLE_IMAGE);
}

bool QrCodeView::on_draw(const Cairo::RefPtr<Cairo::Context>& cairo) {
  const int side = std::min(get_allocated_width(), get_allocated_height());
  const QrCardLayout layout = QrCardLayout::fit(side, matrix_.width);
  // Centres the square: a 300 by 232 allocation gives side 232 and a shift of 34 across.
  cairo->translate((get_allocated_width() - side) / 2, (get_allocated_height() - side) / 2);
  paintQrCard(cairo, matrix_, layout);
  return true;
}

}  // namespace vandrelle
