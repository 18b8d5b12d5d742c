/*
 * Checks that roundedRectangle adds an outline that stays within the rectangle for oversized,
 * negative or NaN radii and for negative sizes, and adds nothing for empty or non-finite sizes.
 * Each case draws on a fresh context and copies the path. Every point must lie in the expected
 * box, and the path's extents must equal that box.
 */
#include "platform/ui/cairo_shapes.h"

#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vandrelle {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Box {
  double left, top, right, bottom;
};

struct ShapeCase {
  const char* label;
  double x, y, width, height, radius;
  bool empty;
  // The box is the rectangle after normalising negative sizes. For example, x 100 with width -60
  // spans 40 to 100, and y 50 with height -50 spans 0 to 50.
  Box box;  // where the outline lies when not empty
};

const ShapeCase kShapeCases[] = {
    {"ordinary", 10, 20, 100, 40, 8, false, {10, 20, 110, 60}},
    {"radius over half the short side", 0, 0, 100, 40, 500, false, {0, 0, 100, 40}},
    {"negative radius", 0, 0, 50, 50, -5, false, {0, 0, 50, 50}},
    {"radius not a number", 0, 0, 50, 50, kNaN, false, {0, 0, 50, 50}},
    {"negative width", 100, 0, -60, 30, 10, false, {40, 0, 100, 30}},
    {"negative height", 0, 50, 30, -50, 10, false, {0, 0, 30, 50}},
    {"both negative, radius over half", 30, 30, -30, -20, 100, false, {0, 10, 30, 30}},
    {"zero width", 5, 5, 0, 30, 10, true, {}},
    {"zero size", 5, 5, 0, 0, 0, true, {}},
    {"width not a number", 0, 0, kNaN, 30, 4, true, {}},
    {"infinite height", 0, 0, 30, INFINITY, 4, true, {}},
};

Cairo::RefPtr<Cairo::Context> scratchContext() {
  // The 8x8 surface only backs the context; path coordinates are in user space and are not limited
  // to the surface.
  return Cairo::Context::create(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 8, 8));
}

TEST(RoundedRectangle, OutlineStaysInsideTheRectangleWhateverTheSize) {
  for (const auto& c : kShapeCases) {
    auto cr = scratchContext();
    roundedRectangle(cr, c.x, c.y, c.width, c.height, c.radius);
    // The copied path belongs to the caller and is freed by cairo_path_destroy at the end of each
    // case.
    cairo_path_t* path = cairo_copy_path(cr->cobj());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, path->status) << c.label;
    if (c.empty) {
      EXPECT_EQ(0, path->num_data) << c.label << ": an empty rectangle adds nothing";
    } else {
      ASSERT_GT(path->num_data, 0) << c.label;
      // Each path element begins with a header whose length counts the header and its points. The
      // loop steps by that length and reads points from offset 1.
      for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        for (int point = 1; point < path->data[i].header.length; ++point) {
          const double px = path->data[i + point].point.x;
          const double py = path->data[i + point].point.y;
          // The 1e-9 slack absorbs rounding in the arc points computed at the corners.
          EXPECT_TRUE(px >= c.box.left - 1e-9 && px <= c.box.right + 1e-9) << c.label << ": x " << px;
          EXPECT_TRUE(py >= c.box.top - 1e-9 && py <= c.box.bottom + 1e-9) << c.label << ": y " << py;
        }
      }
      double left = 0, top = 0, right = 0, bottom = 0;
      // The extents must match the box exactly, so the outline reaches all four sides rather than
      // just staying inside them.
      cr->get_path_extents(left, top, right, bottom);
      EXPECT_NEAR(c.box.left, left, 1e-6) << c.label;
      EXPECT_NEAR(c.box.top, top, 1e-6) << c.label;
      EXPECT_NEAR(c.box.right, right, 1e-6) << c.label;
      EXPECT_NEAR(c.box.bottom, bottom, 1e-6) << c.label;
    }
    cairo_path_destroy(path);
  }
}

}  // namespace
}  // namespace vandrelle
