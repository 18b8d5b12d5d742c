#include "tests/support/drawn_contrast.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gdkmm/general.h>

#include <gtkmm/cssprovider.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cairomm/context.h>
#include <cstdio>
#include <map>
#include <tuple>

#include "app/config/contrast.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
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

Color mostCommonColour(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = area.get_y(); y < area.get_y() + area.get_height(); ++y)
    for (int x = area.get_x(); x < area.get_x() + area.get_width(); ++x) {
      const Color c = pixelAt(image, x, y);
      ++counts[{c.red, c.green, c.blue}];
    }
  const auto most =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  return Color{static_cast<std::uint8_t>(std::get<0>(most->first)), static_cast<std::uint8_t>(std::get<1>(most->first)),
               static_cast<std::uint8_t>(std::get<2>(most->first)), 255};
}

namespace {

// A text on show: a label's whole area, or an entry's text area (its text
// or, empty, its placeholder), in the widget's own coordinates.
struct TextPlace {
  Gtk::Widget* widget;  // not owned
  Gdk::Rectangle box;
  std::string text;
  double needed;
};

double neededContrast(Gtk::Label& label);

void collectTexts(Gtk::Widget& widget, std::vector<TextPlace>& texts) {
  if (!widget.get_mapped() || !widget.is_sensitive()) return;
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
    if (!label->get_text().empty())
      texts.push_back({label, Gdk::Rectangle(0, 0, label->get_allocated_width(), label->get_allocated_height()),
                       label->get_text(), neededContrast(*label)});
    return;
  }
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) {
    // GTK draws no placeholder in the entry that has the keyboard.
    if (entry->get_text().empty() && entry->has_focus()) return;
    const std::string text = entry->get_text().empty() ? entry->get_placeholder_text() : entry->get_text();
    GdkRectangle area;
    gtk_entry_get_text_area(entry->gobj(), &area);
    if (!text.empty() && entry->get_visibility()) texts.push_back({entry, Gdk::Rectangle(&area), text, 4.5});
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, texts);
}

// The part of `widget` that is on show in `root`'s area: within every
// ancestor's own area (a scrolled list shows only what lies in its view).
Gdk::Rectangle shownPart(Gtk::Widget& widget, Gtk::Widget& root, Gdk::Rectangle shown) {
  for (Gtk::Widget* part = &widget; part && part != &root; part = part->get_parent()) {
    int x = 0, y = 0;
    if (!part->translate_coordinates(root, 0, 0, x, y)) return Gdk::Rectangle(0, 0, 0, 0);
    bool overlaps = false;
    shown = shown.intersect(Gdk::Rectangle(x, y, part->get_allocated_width(), part->get_allocated_height()), overlaps);
    if (!overlaps) return Gdk::Rectangle(0, 0, 0, 0);
  }
  return shown;
}

// The widget's own name, or the nearest ancestor's that has one.
std::string namedPlace(Gtk::Widget& widget) {
  for (Gtk::Widget* part = &widget; part; part = part->get_parent())
    if (part->get_name().rfind("gtkmm__", 0) != 0 && part->get_name().rfind("Gtk", 0) != 0)
      return part == &widget ? part->get_name() : "in " + part->get_name();
  return widget.get_name();
}

// Large text (18 px and up: a line of about 22 px) and icons need 3:1.
double neededContrast(Gtk::Label& label) {
  if (dynamic_cast<MaterialIcon*>(&label)) return 3.0;
  int width = 0, height = 0;
  label.get_layout()->get_pixel_size(width, height);
  return height >= 22 ? 3.0 : 4.5;
}

}  // namespace

void expectReadable(Gtk::Widget& root, const std::string& what) {
  for (const auto& found : unreadableTexts(root)) ADD_FAILURE() << what << ": " << found.description;
}

bool waitUntilThemeSettled(Gtk::Widget& widget) {
  if (!pumpUntil([] { return !ThemeHost::instance().animating(); })) return false;
  // CSS transitions last 200 ms: a dozen frames at 60 Hz and more.
  for (int frame = 0; frame < 16; ++frame)
    if (!waitForNextFrame(widget)) return false;
  return true;
}

namespace {

// The caret of a focused entry is drawn in the text's full colour and would
// pass for its ink: hidden while the screen is read.
class HiddenCarets {
 public:
  explicit HiddenCarets(Gtk::Widget& root) : root_(root), css_(Gtk::CssProvider::create()) {
    css_->load_from_data("entry, entry * { caret-color: transparent; }");
    Gtk::StyleContext::add_provider_for_screen(root.get_screen(), css_, GTK_STYLE_PROVIDER_PRIORITY_USER + 1);
    waitForNextFrame(root_);
    waitForNextFrame(root_);
  }
  ~HiddenCarets() { Gtk::StyleContext::remove_provider_for_screen(root_.get_screen(), css_); }

 private:
  Gtk::Widget& root_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

// How far a text stands out: on a flat ground the text's colour is its
// strongest pixel, a glyph's core (the thin strokes of small text never
// cover a whole pixel), against the colour most of its box shows.
double drawnContrast(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area) {
  const Color under = mostCommonColour(image, area);
  double strongest = 1;
  for (int row = area.get_y(); row < area.get_y() + area.get_height(); ++row)
    for (int column = area.get_x(); column < area.get_x() + area.get_width(); ++column)
      strongest = std::max(strongest, contrastRatio(pixelAt(image, column, row), under));
  return strongest;
}

}  // namespace

std::vector<UnreadableText> unreadableTexts(Gtk::Widget& root) {
  HiddenCarets hidden(root);
  auto image = grabFromScreen(root);
  std::vector<TextPlace> texts;
  collectTexts(root, texts);
  std::vector<UnreadableText> unreadable;
  for (const TextPlace& text : texts) {
    Gdk::Rectangle area = shownPart(*text.widget, root, Gdk::Rectangle(0, 0, image->get_width(), image->get_height()));
    int x = 0, y = 0;
    text.widget->translate_coordinates(root, text.box.get_x(), text.box.get_y(), x, y);
    bool overlaps = false;
    area = area.intersect(Gdk::Rectangle(x, y, text.box.get_width(), text.box.get_height()), overlaps);
    if (!overlaps || area.get_width() < 4 || area.get_height() < 4) continue;
    // A line cut by a scrolled view's edge is read once scrolled into view.
    if (area.get_height() < text.box.get_height()) continue;
    const double contrast = drawnContrast(image, area);
    if (contrast >= text.needed) continue;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2f:1 (needs %.1f)", contrast, text.needed);
    unreadable.push_back({text.widget, namedPlace(*text.widget) + " \"" + text.text + "\": " + figure});
  }
  return unreadable;
}

}  // namespace vandrelle::testkit
