/*
 * Draws a window again, off screen, into an image surface through a Cairo observer surface, to
 * judge the text a widget draws itself with Cairo. After each paint, mask, fill or stroke, the
 * watch copies the picture. After each glyph run, it compares the picture with that copy: the
 * changed pixels give the glyphs' box, and the strongest contrast of a changed pixel against its
 * old value gives their contrast. Boxes lying wholly in a label or entry are left to
 * unreadableTexts. Boxes in an icon badge, or nearly square, count as icons needing 3:1.
 */
#include <cairo.h>
#include <gtk/gtk.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/config/contrast.h"
#include "app/widgets/icon_badge.h"
#include "tests/support/drawn_contrast.h"

namespace vandrelle::testkit {
namespace {

// Large text and single glyphs (icons) need 3:1. A drawing's box is its ink:
// digits and capitals of 24 px text stand about 17 px high.
constexpr int kLargeLine = 17;

// A pixel rectangle in window coordinates; a box with right at or before left is empty.
struct Box {
  int left, top, right, bottom;  // right and bottom past the last pixel
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// The picture as it was before the drawing that is being looked at, kept
// up to date after every drawing; each glyph drawing is measured against it.
class GlyphWatch {
 public:
  // The copy spans stride times height bytes, so rows of the copy and of the surface share one
  // stride. The first keep records the blank surface before anything is drawn.
  GlyphWatch(cairo_surface_t* target, std::vector<Box> owned, std::vector<Box> icons)
      : target_(target), owned_(std::move(owned)), icons_(std::move(icons)),
        before_(cairo_image_surface_get_stride(target) * cairo_image_surface_get_height(target)) {
    keep();
  }

  void afterDrawing() { keep(); }
  // Measures before keeping, so the glyphs are compared with the picture just before them; then
  // they become part of the next "before".
  void afterGlyphs() {
    measure();
    keep();
  }
  const std::vector<std::string>& unreadable() const { return unreadable_; }

 private:
  // Flushing first makes Cairo's pending drawing land in the data that is read.
  const unsigned char* now() {
    cairo_surface_flush(target_);
    return cairo_image_surface_get_data(target_);
  }
  void keep() { std::memcpy(before_.data(), now(), before_.size()); }

  static Color at(const unsigned char* data, int stride, int x, int y) {
    const unsigned char* p = data + y * stride + x * 4;
    return Color{p[2], p[1], p[0], 255};
  }

  // The box starts inverted, {width, height, 0, 0}, so the first changed pixel sets it and later
  // ones widen it. When no pixel changed, right stays at or before left.
  void measure() {
    const unsigned char* data = now();
    const int stride = cairo_image_surface_get_stride(target_);
    const int width = cairo_image_surface_get_width(target_), height = cairo_image_surface_get_height(target_);
    Box box{width, height, 0, 0};
    double strongest = 1;
    for (int y = 0; y < height; ++y) {
      const unsigned char* row = data + y * stride;
      const unsigned char* old = before_.data() + y * stride;
      // Compares width times 4 bytes, not the stride, so padding past a row's last pixel never
      // counts as a change.
      if (std::memcmp(row, old, width * 4) == 0) continue;
      for (int x = 0; x < width; ++x) {
        if (std::memcmp(row + x * 4, old + x * 4, 4) == 0) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        strongest = std::max(strongest, contrastRatio(at(data, stride, x, y), at(before_.data(), stride, x, y)));
      }
    }
    // Skips glyph runs that changed nothing, and those wholly inside a label's or entry's place.
    if (box.right <= box.left || within(box, owned_)) return;
    // A box 10 wide and 9 high passes as single (10 is at most 11.7), so it needs 3:1. A box 40 by
    // 12 is not single and is under 17 high, so it needs 4.5:1.
    const bool single = box.width() <= box.height() * 1.3 || within(box, icons_);
    const double needed = box.height() >= kLargeLine || single ? 3.0 : 4.5;
    if (strongest >= needed) return;
    // snprintf cuts any longer note to fit 128 bytes.
    char text[128];
    std::snprintf(text, sizeof text, "drawn text at (%d, %d) %dx%d: %.2f:1 (needs %.1f)", box.left, box.top,
                  box.width(), box.height(), strongest, needed);
    unreadable_.push_back(text);
  }

  // True when the box lies wholly inside one of the places, edges included.
  static bool within(const Box& box, const std::vector<Box>& places) {
    for (const Box& owner : places)
      if (box.left >= owner.left && box.right <= owner.right && box.top >= owner.top && box.bottom <= owner.bottom)
        return true;
    return false;
  }

  cairo_surface_t* target_;
  std::vector<Box> owned_;  // labels and entries, measured on their own
  std::vector<Box> icons_;  // icon badges: what they draw is an icon
  std::vector<unsigned char> before_;
  std::vector<std::string> unreadable_;
};

// Widened by one pixel on each side: a widget at (10, 20), 30 by 15, gives {9, 19, 41, 36}.
Box placeOf(Gtk::Widget& widget, Gtk::Widget& window) {
  int x = 0, y = 0;
  widget.translate_coordinates(window, 0, 0, x, y);
  return {x - 1, y - 1, x + widget.get_allocated_width() + 1, y + widget.get_allocated_height() + 1};
}

// Skips unmapped subtrees. Labels and entries end the descent. Icon badges are recorded and still
// descended into.
void collectOwners(Gtk::Widget& widget, Gtk::Widget& window, std::vector<Box>& owners, std::vector<Box>& icons) {
  if (!widget.get_mapped()) return;
  if (dynamic_cast<Gtk::Label*>(&widget) || dynamic_cast<Gtk::Entry*>(&widget)) {
    owners.push_back(placeOf(widget, window));
    return;
  }
  if (dynamic_cast<IconBadge*>(&widget)) icons.push_back(placeOf(widget, window));
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) collectOwners(*child, window, owners, icons);
}

// Observer callbacks; the last pointer is the watch given when each callback was added.
void onDrawing(cairo_surface_t*, cairo_surface_t*, void* watch) { static_cast<GlyphWatch*>(watch)->afterDrawing(); }
void onGlyphs(cairo_surface_t*, cairo_surface_t*, void* watch) { static_cast<GlyphWatch*>(watch)->afterGlyphs(); }

}  // namespace

// The watch is built after the owners are collected, and before the observer exists, so its first
// copy is the empty surface. The observer and target are destroyed before returning, while the
// watch still lives on the stack.
std::vector<std::string> unreadableDrawnTexts(Gtk::Window& window) {
  const int width = window.get_allocated_width(), height = window.get_allocated_height();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  std::vector<Box> owners, icons;
  collectOwners(window, window, owners, icons);
  GlyphWatch watch(target, owners, icons);
  // Every drawing goes through the observer onto the target. Each non-glyph operation refreshes
  // the copy, so each glyph run is measured against what lay directly under it.
  cairo_surface_t* observer = cairo_surface_create_observer(target, CAIRO_SURFACE_OBSERVER_NORMAL);
  cairo_surface_observer_add_paint_callback(observer, onDrawing, &watch);
  cairo_surface_observer_add_mask_callback(observer, onDrawing, &watch);
  cairo_surface_observer_add_fill_callback(observer, onDrawing, &watch);
  cairo_surface_observer_add_stroke_callback(observer, onDrawing, &watch);
  cairo_surface_observer_add_glyphs_callback(observer, onGlyphs, &watch);
  cairo_t* cr = cairo_create(observer);
  gtk_widget_draw(GTK_WIDGET(window.gobj()), cr);
  cairo_destroy(cr);
  cairo_surface_destroy(observer);
  cairo_surface_destroy(target);
  // Copies the list out before the watch goes out of scope.
  return watch.unreadable();
}

// Prints each finding as a note; a test does not fail on them.
void noteUnreadableDrawnTexts(Gtk::Window& window, const std::string& what) {
  for (const auto& found : unreadableDrawnTexts(window))
    std::printf("[   NOTE   ] %s: %s\n", what.c_str(), found.c_str());
}

}  // namespace vandrelle::testkit
