/*
 * Tests the QR encoder and the card that draws it. QrMatrix::encode turns text into a square grid
 * of dark and light modules. QrCardLayout::fit picks a whole-pixel module size, a card side and an
 * origin for a square of a given side. paintQrCard draws the matrix through a Cairo context at
 * that layout. The painter test ties the three together by reading back each pixel and mapping it
 * to the module that should cover it.
 */
#include <gtest/gtest.h>

#include <cairomm/surface.h>

#include <stdexcept>
#include <string>

#include "app/widgets/qr_card_painter.h"
#include "app/widgets/qr_matrix.h"

namespace vandrelle {
namespace {

// A 120-character otpauth URI, as an enrolment gives it.
const std::string kUri =
    "otpauth://totp/Vandrelle:jo@x?secret=JBMRJ6EKCWZR0FQOGWITP2VPTILP1DCI&issuer=Vandrelle&algorithm="
    "SHA1&digits=6&period=30";

// Each of the three finder patterns: a dark 7 × 7 ring, a light ring inside
// it and a dark 3 × 3 centre, with a light separator outside.
void expectFinderAt(const QrMatrix& matrix, int top, int left) {
  // Only the 7 × 7 block is checked: a cell is dark exactly when it lies on the outer ring or in
  // the 3 × 3 centre, so the light ring between them must read light.
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 7; ++column) {
      const bool ring = row == 0 || row == 6 || column == 0 || column == 6;
      const bool centre = row >= 2 && row <= 4 && column >= 2 && column <= 4;
      EXPECT_EQ(ring || centre, matrix.dark(top + row, left + column)) << top << "," << left << ": " << row << ","
                                                                       << column;
    }
  }
}

// Version v of a QR code is 17 + 4v modules wide, so version 1 is 21 and any larger code keeps
// (width − 17) divisible by 4.
TEST(QrMatrix, EncodesTheSmallestVersionWithItsFinderPatterns) {
  const QrMatrix small = QrMatrix::encode("hello");
  EXPECT_EQ(21, small.width) << "version 1";
  const QrMatrix uri = QrMatrix::encode(kUri);
  EXPECT_EQ(0, (uri.width - 17) % 4);
  EXPECT_EQ(static_cast<std::size_t>(uri.width * uri.width), uri.modules.size());
  // The finders sit at the top-left, top-right and bottom-left corners, each 7 modules in from its
  // edges.
  for (const QrMatrix* matrix : {&small, &uri}) {
    expectFinderAt(*matrix, 0, 0);
    expectFinderAt(*matrix, 0, matrix->width - 7);
    expectFinderAt(*matrix, matrix->width - 7, 0);
  }
  EXPECT_NE(QrMatrix::encode(kUri + "x").modules, uri.modules) << "one more character is another code";
}

TEST(QrMatrix, TextBeyondTheLargestVersionIsRefused) {
  // Three thousand bytes is more than the largest version, 40, holds in byte mode even at its
  // lowest error correction, so encode must throw rather than truncate.
  EXPECT_THROW(QrMatrix::encode(std::string(3000, 'a')), std::runtime_error);
}

struct LayoutCase {
  int side;
  int matrixWidth;
  int modulePixels;
  int cardSide;
  int origin;
};

// Each case adds the quiet zone to the matrix, 21 + 2 × 4 = 29 modules, and divides the side by
// that count. For 240/49: 57 modules, 240 / 57 = 4 px, card 228, origin (240 − 228) / 2 = 6. For
// 100/45: 1 px gives a 53 px card and origin 47 / 2 = 23. The last case clamps the origin to 0
// instead of going negative.
TEST(QrCardLayout, WholePixelModulesAsLargeAsFitWithTheQuietZoneCentred) {
  const LayoutCase cases[] = {
      {232, 21, 8, 232, 0},   // 29 modules with the quiet zone fit exactly
      {232, 45, 4, 212, 10},  // 53 modules: 4 px each, 20 px left over
      {240, 49, 4, 228, 6},
      {100, 45, 1, 53, 23},
      {20, 45, 1, 53, 0},  // too small: modules stay one pixel, the card overflows
  };
  for (const auto& c : cases) {
    const auto layout = QrCardLayout::fit(c.side, c.matrixWidth);
    EXPECT_EQ(c.modulePixels, layout.modulePixels) << c.side << "/" << c.matrixWidth;
    EXPECT_EQ(c.cardSide, layout.cardSide) << c.side << "/" << c.matrixWidth;
    EXPECT_EQ(c.origin, layout.origin) << c.side << "/" << c.matrixWidth;
  }
}

TEST(QrCardPainter, EveryPixelOfTheCodeIsItsModulesColourAndTheQuietZoneIsWhite) {
  const QrMatrix matrix = QrMatrix::encode(kUri);
  const int side = 232;
  const auto layout = QrCardLayout::fit(side, matrix.width);
  // RGB24 keeps each pixel in 32 bits with the top byte unused, which is why pixelAt masks it
  // away.
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, side, side);
  auto cairo = Cairo::Context::create(surface);
  // 0.5 and 0.2 of 255 give 0x80 and 0x33, the value checked at the page corner at the end.
  cairo->set_source_rgb(0.5, 0.2, 0.2);  // the page behind the card
  cairo->paint();
  paintQrCard(cairo, matrix, layout);
  surface->flush();

  const auto pixelAt = [&](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(surface->get_data() + y * surface->get_stride())[x] & 0xFFFFFF;
  };
  const int quiet = QrCardLayout::kQuietModules * layout.modulePixels;
  int wrong = 0;
  for (int y = layout.origin; y < layout.origin + layout.cardSide; ++y) {
    for (int x = layout.origin; x < layout.origin + layout.cardSide; ++x) {
      // Integer division truncates toward zero, so a pixel up to one module above or left of the
      // code also yields row or column 0. The explicit ">= quiet" tests in inCode exclude those
      // pixels.
      const int row = (y - layout.origin - quiet) / layout.modulePixels;
      const int column = (x - layout.origin - quiet) / layout.modulePixels;
      const bool inCode = y - layout.origin >= quiet && x - layout.origin >= quiet && row < matrix.width &&
                          column < matrix.width;
      // A pixel is near a corner only when it lies in the quiet band both across and down, which
      // leaves the four corner squares where the card is rounded off and the page may show
      // through.
      const bool nearCorner = (x - layout.origin < quiet || x >= layout.origin + layout.cardSide - quiet) &&
                              (y - layout.origin < quiet || y >= layout.origin + layout.cardSide - quiet);
      if (nearCorner) continue;  // the card's rounded corners
      // The && short-circuits, so dark is never asked for a row or column outside the matrix.
      const std::uint32_t expected = inCode && matrix.dark(row, column) ? 0x000000 : 0xFFFFFF;
      wrong += pixelAt(x, y) != expected;
    }
  }
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(0x803333u, pixelAt(0, 0)) << "nothing is painted outside the card";
}

}  // namespace
}  // namespace vandrelle
