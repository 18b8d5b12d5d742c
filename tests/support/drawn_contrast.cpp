#include "tests/support/drawn_contrast.h"

#include <gdk/gdk.h>
#include <gdkmm/general.h>

#include <algorithm>
#include <cairomm/context.h>

#include "app/config/contrast.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// A pixel this far from the background belongs to a glyph (antialiased
// edges included); below it is the background's own noise.
constexpr double kInkContrast = 1.25;
constexpr int kStretch = 16;

double stretchContrast(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area, int top,
                       int bottom, const std::function<Color(int, int)>& under) {
  double weakest = 21;
  for (int left = area.get_x(); left < area.get_x() + area.get_width(); left += kStretch) {
    double strongest = 0;
    int inked = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < std::min(left + kStretch, area.get_x() + area.get_width()); ++x) {
        const double contrast = contrastRatio(pixelAt(image, x, y), under(x, y));
        if (contrast >= kInkContrast) ++inked;
        strongest = std::max(strongest, contrast);
      }
    if (inked >= 4) weakest = std::min(weakest, strongest);
  }
  return weakest;
}

bool rowHasInk(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area, int y,
               const std::function<Color(int, int)>& under) {
  for (int x = area.get_x(); x < area.get_x() + area.get_width(); ++x)
    if (contrastRatio(pixelAt(image, x, y), under(x, y)) >= kInkContrast) return true;
  return false;
}

}  // namespace

Cairo::RefPtr<Cairo::ImageSurface> grabFromScreen(Gtk::Widget& widget) {
  auto* toplevel = widget.get_toplevel();
  int x = 0, y = 0;
  widget.translate_coordinates(*toplevel, 0, 0, x, y);
  const int width = widget.get_allocated_width(), height = widget.get_allocated_height();
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(toplevel->get_window()->gobj(), x, y, width, height);
  if (!pixels) throw std::runtime_error("cannot read the screen under \"" + widget.get_name() + "\"");
  auto image = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  auto cr = Cairo::Context::create(image);
  gdk_cairo_set_source_pixbuf(cr->cobj(), pixels, 0, 0);
  cr->paint();
  g_object_unref(pixels);
  image->flush();
  return image;
}

Cairo::RefPtr<Cairo::ImageSurface> grabFromScreen(Gtk::Widget& widget, const std::string& fileName) {
  auto image = grabFromScreen(widget);
  image->write_to_png((artifactsDirectory() / fileName).string());
  return image;
}

Color pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  const unsigned char* pixel = image->get_data() + y * image->get_stride() + x * 4;
  return Color{pixel[2], pixel[1], pixel[0], 255};  // native-endian xRGB
}

std::vector<InkLine> measureInkLines(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area,
                                     const std::function<Color(int x, int y)>& under) {
  std::vector<InkLine> lines;
  const int end = area.get_y() + area.get_height();
  for (int y = area.get_y(); y < end; ++y) {
    if (!rowHasInk(image, area, y, under)) continue;
    InkLine line{y, y + 1, 0};
    while (line.bottom < end && rowHasInk(image, area, line.bottom, under)) ++line.bottom;
    line.contrast = stretchContrast(image, area, line.top, line.bottom, under);
    lines.push_back(line);
    y = line.bottom;
  }
  return lines;
}

}  // namespace vandrelle::testkit
