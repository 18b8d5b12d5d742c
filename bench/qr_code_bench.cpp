// Encoding and drawing the QR card of a 120-character otpauth URI, as the
// set-up page does once its enrolment arrives (bar: under 5 ms, one frame).
// No display needed: the card is painted into an image surface of the size
// the page gives it.
#include <benchmark/benchmark.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <string>

#include "app/widgets/qr_card_painter.h"
#include "app/widgets/qr_code_view.h"
#include "app/widgets/qr_matrix.h"

namespace {

using vandrelle::QrCardLayout;
using vandrelle::QrMatrix;

const std::string kUri =
    "otpauth://totp/Vandrelle:jo@x?secret=JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP&issuer=Vandrelle&algorithm="
    "SHA1&digits=6&period=30";

void paint(const QrMatrix& matrix, const Cairo::RefPtr<Cairo::ImageSurface>& surface) {
  auto cairo = Cairo::Context::create(surface);
  const int side = vandrelle::QrCodeView::kDefaultSide;
  vandrelle::paintQrCard(cairo, matrix, QrCardLayout::fit(side, matrix.width));
  surface->flush();
}

void EncodeAndDraw(benchmark::State& state) {
  if (kUri.size() != 120) state.SkipWithError("the URI is not 120 characters");
  const int side = vandrelle::QrCodeView::kDefaultSide;
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, side, side);
  for (auto _ : state) {
    const QrMatrix matrix = QrMatrix::encode(kUri);
    paint(matrix, surface);
    benchmark::DoNotOptimize(surface->get_data());
  }
}
BENCHMARK(EncodeAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void EncodeOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QrMatrix::encode(kUri));
}
BENCHMARK(EncodeOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void DrawOnly(benchmark::State& state) {
  const QrMatrix matrix = QrMatrix::encode(kUri);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, vandrelle::QrCodeView::kDefaultSide,
                                             vandrelle::QrCodeView::kDefaultSide);
  for (auto _ : state) {
    paint(matrix, surface);
    benchmark::DoNotOptimize(surface->get_data());
  }
}
BENCHMARK(DrawOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
