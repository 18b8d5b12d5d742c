/*
 * Fills rounded rectangles either by a plain path fill or, when the shape sits on whole device
 * pixels, by masking the source with an alpha surface cached per size, radius and device scale.
 */
#include "app/widgets/rounded_rectangle_fill.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/ui/cairo_shapes.h"

namespace vandrelle {
namespace {

using MaskKey = std::tuple<double, double, double, double, double>;  // width, height, radius, scales

// NaN and infinities count as not whole.
bool isWhole(double value) { return std::isfinite(value) && value == std::round(value); }

// Whether (x, y) lands on a whole device pixel under a context that only
// moves what it draws, neither scaled nor turned.
bool wholePixelOrigin(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y) {
  Cairo::Matrix matrix;
  cr->get_matrix(matrix);
  if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0) return false;
  // Converts in place, device transform included: with a translation of 10.5 and scale 1, x = 0
  // lands at 10.5 and fails.
  cr->user_to_device(x, y);
  return isWhole(x) && isWhole(y);
}

Cairo::RefPtr<Cairo::ImageSurface> makeMask(double width, double height, double radius, double xScale,
                                            double yScale) {
  // The surface holds device pixels, the width times the scale rounded up; the device scale lets
  // the path be drawn in user units.
  auto mask = Cairo::ImageSurface::create(Cairo::FORMAT_A8, static_cast<int>(std::ceil(width * xScale)),
                                          static_cast<int>(std::ceil(height * yScale)));
  cairo_surface_set_device_scale(mask->cobj(), xScale, yScale);
  auto cr = Cairo::Context::create(mask);
  roundedRectangle(cr, 0, 0, width, height, radius);
  cr->fill();
  mask->flush();
  return mask;
}

const Cairo::RefPtr<Cairo::ImageSurface>& maskFor(double width, double height, double radius, double xScale,
                                                  double yScale) {
  // Entries are never removed, and a std::map keeps each element at a stable address, so the
  // returned reference stays valid.
  static std::map<MaskKey, Cairo::RefPtr<Cairo::ImageSurface>> masks;
  const MaskKey key{width, height, radius, xScale, yScale};
  auto found = masks.find(key);
  if (found == masks.end()) found = masks.emplace(key, makeMask(width, height, radius, xScale, yScale)).first;
  return found->second;
}

}  // namespace

void fillRoundedRectangle(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height,
                          double radius) {
  // Drops any path the caller left, so neither branch fills it.
  cr->begin_new_path();
  double xScale = 1, yScale = 1;
  cairo_surface_get_device_scale(cr->get_target()->cobj(), &xScale, &yScale);
  const bool onWholePixels = width > 0 && height > 0 && isWhole(width) && isWhole(height) && isWhole(xScale) &&
                             isWhole(yScale) && wholePixelOrigin(cr, x, y);
  if (!onWholePixels) {
    roundedRectangle(cr, x, y, width, height, radius);
    cr->fill();
    return;
  }
  // The mask's top left goes at (x, y), and the current source is painted through its alpha.
  cr->mask(maskFor(width, height, radius, xScale, yScale), x, y);
}

}  // namespace vandrelle
