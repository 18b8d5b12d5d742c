#pragma once

#include <gtkmm/drawingarea.h>

#include <string>

#include "app/widgets/qr_matrix.h"

namespace vandrelle {

// The QR code of a text on a white card with its quiet zone, whole-pixel
// modules as large as `side` allows. It keeps only the modules, never the
// text (an enrolment's text carries its secret). Its accessible name is
// "QR code"; nothing of the text is exposed.
//
// Throws, as QrMatrix::encode does, when the text does not fit a QR code.
//
// Threads: main loop only.
class QrCodeView : public Gtk::DrawingArea {
 public:
  static constexpr int kDefaultSide = 232;

  explicit QrCodeView(const std::string& text, int side = kDefaultSide);

  const QrMatrix& matrix() const { return matrix_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cairo) override;

 private:
  QrMatrix matrix_;
};

}  // namespace vandrelle
