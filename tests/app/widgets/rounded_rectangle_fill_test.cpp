/*
 * Checks fillRoundedRectangle against Cairo filling the path that roundedRectangle builds. Each
 * case is painted three times onto a fresh 160 × 160 ARGB surface: through the fill under test,
 * through the plain path fill, and not at all. The buffers are then compared byte for byte. The
 * cases cover translation, context scale, device scale, fractional geometry, an oversized or zero
 * radius, a negative side and empty rectangles.
 */
#include <cairo.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/widgets/rounded_rectangle_fill.h"
#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

struct FillCase {
  const char* name;
  double x, y, width, height, radius;
  // Members with default values let each case list only the transforms it needs.
  double translateX = 0, translateY = 0;
  double scale = 1;        // the context's own transformation
  double deviceScale = 1;  // the surface's pixels per unit, as on a high-density screen
};

using Painter = std::function<void(const Cairo::RefPtr<Cairo::Context>&, const FillCase&)>;

// The case painted in translucent orange over an opaque ground, as badges are.
Cairo::RefPtr<Cairo::ImageSurface> paint(const FillCase& c, const Painter& fill) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 160, 160);
  // The device scale is set through the C API on the underlying surface. With 2, one user unit
  // covers two pixels each way.
  cairo_surface_set_device_scale(surface->cobj(), c.deviceScale, c.deviceScale);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(0.95, 0.93, 0.90);
  cr->paint();
  cr->translate(c.translateX, c.translateY);
  cr->scale(c.scale, c.scale);
  // A translucent colour over an opaque ground makes any change in antialiased coverage, or any
  // part painted twice, show as a different pixel value.
  cr->set_source_rgba(0.9, 0.4, 0.1, 0.15);
  fill(cr, c);
  // Both fills must consume the path; a leftover path would be added to the next drawing on this
  // context.
  EXPECT_FALSE(cr->has_current_point()) << c.name << ": the path is left empty";
  surface->flush();
  return surface;
}

// Equal stride and height mean equal buffer sizes, so the whole buffer, padding included, is
// compared at once.
bool sameFillPixels(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  return a->get_stride() == b->get_stride() && a->get_height() == b->get_height() &&
         std::memcmp(a->get_data(), b->get_data(), static_cast<size_t>(a->get_stride()) * a->get_height()) == 0;
}

void keptFill(const Cairo::RefPtr<Cairo::Context>& cr, const FillCase& c) {
  fillRoundedRectangle(cr, c.x, c.y, c.width, c.height, c.radius);
}

void pathFill(const Cairo::RefPtr<Cairo::Context>& cr, const FillCase& c) {
  roundedRectangle(cr, c.x, c.y, c.width, c.height, c.radius);
  cr->fill();
}

void noFill(const Cairo::RefPtr<Cairo::Context>&, const FillCase&) {}

// Whether it goes through its kept mask or fills the path, the rectangle
// looks exactly as the path filled by Cairo.
TEST(RoundedRectangleFillTest, PaintsExactlyWhatFillingThePathPaints) {
  // The third case repeats the first case's size and radius at another position. The
  // negative-width case spans x from 30 to 60. A radius of 50 on an 18 px side is more than half
  // of it.
  const FillCase cases[] = {
      {"a badge at whole pixels", 12, 12, 44, 44, 12},
      {"moved by whole pixels", 3, 5, 40, 40, 10, 17, 9},
      {"the same shape again", 20, 30, 44, 44, 12},
      {"a radius over half the side", 4, 4, 30, 18, 50},
      {"no rounding", 4, 4, 30, 18, 0},
      {"a negative side", 60, 60, -30, 18, 6},
      {"at half a pixel", 12.5, 12, 44, 44, 12},
      {"moved by half a pixel", 12, 12, 44, 44, 12, 0.5, 0},
      {"in a scaled context", 12, 12, 44, 44, 12, 0, 0, 1.5},
      {"of a size between pixels", 12, 12, 44.5, 44, 12},
      {"on a surface of two pixels per unit", 12, 12, 44, 44, 12, 0, 0, 1, 2},
      {"on a surface of one and a half pixels per unit", 13, 13, 44, 44, 12, 0, 0, 1, 1.5},
  };
  for (const auto& c : cases) {
    const auto kept = paint(c, keptFill);
    // This check keeps the equality check below meaningful, since two fills that drew nothing
    // would also match.
    EXPECT_FALSE(sameFillPixels(kept, paint(c, noFill))) << c.name << " draws nothing";
    EXPECT_TRUE(sameFillPixels(kept, paint(c, pathFill))) << c.name;
  }
}

TEST(RoundedRectangleFillTest, AnEmptyRectangleDrawsNothing) {
  const FillCase cases[] = {{"no width", 10, 10, 0, 20, 4}, {"no height", 10, 10, 20, 0, 4}};
  // A zero width or height must leave every pixel as the ground alone left it.
  for (const auto& c : cases) EXPECT_TRUE(sameFillPixels(paint(c, keptFill), paint(c, noFill))) << c.name;
}

}  // namespace
}  // namespace vandrelle
