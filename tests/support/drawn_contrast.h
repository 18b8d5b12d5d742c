#pragma once

#include <cairomm/surface.h>
#include <gdkmm/rectangle.h>
#include <gtkmm/widget.h>

#include <functional>
#include <string>
#include <vector>

#include "app/config/color.h"

namespace vandrelle::testkit {

// What the X server shows of `widget` (its mapped window's pixels, as a
// person's screen would), in the widget's own coordinates.
Cairo::RefPtr<Cairo::ImageSurface> grabFromScreen(Gtk::Widget& widget);
// The same, also saved as a PNG under the artefacts folder.
Cairo::RefPtr<Cairo::ImageSurface> grabFromScreen(Gtk::Widget& widget, const std::string& fileName);

Color pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y);

// One line of drawn ink: the rows it spans and its contrast.
struct InkLine {
  int top = 0;
  int bottom = 0;  // past the last row
  // The weakest stretch of the line: over every 16-pixel stretch holding
  // ink, the contrast of its strongest pixel (a glyph's core) against what
  // lies under it, and of those the lowest.
  double contrast = 0;
  int height() const { return bottom - top; }
};

// Finds the lines of text and icons drawn within `area` of `image` over a
// known background (`under` gives what lies at each point) and measures how
// each stands out from it (WCAG 2.1 contrast ratios).
std::vector<InkLine> measureInkLines(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area,
                                     const std::function<Color(int x, int y)>& under);

}  // namespace vandrelle::testkit
