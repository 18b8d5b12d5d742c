#pragma once

#include <cairomm/surface.h>
#include <gdkmm/rectangle.h>
#include <gtkmm/label.h>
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

// The most common colour of `area` of `image`: what most of it shows.
Color mostCommonColour(const Cairo::RefPtr<Cairo::ImageSurface>& image, const Gdk::Rectangle& area);

struct UnreadableText {
  Gtk::Widget* widget;      // not owned
  std::string description;  // "name "text": 3.10:1 (needs 4.5)"
};

// Every shown, enabled label and entry under `root` whose text (an entry's
// placeholder when it is empty, a label's icon glyph) does not stand out from
// what lies under it as WCAG 2.1 AA asks (4.5:1, 3:1 for large text of 18 px
// and up and for icons), measured on the screen's pixels within the text's
// box: its strongest pixel against the colour most of the box shows.
// Disabled controls are exempt, as WCAG exempts them.
std::vector<UnreadableText> unreadableTexts(Gtk::Widget& root);

// Checks `root` in its current theme: a failure per unreadable label, each
// headed by `what`.
void expectReadable(Gtk::Widget& root, const std::string& what);
// Prints a note for each text drawn with Cairo in `window` that
// unreadableDrawnTexts finds. Notes, not failures: from the drawing alone
// an icon cannot be told from a letter, and text under 10 px lights no
// pixel in its full colour, so the figures there are a lower bound.
void noteUnreadableDrawnTexts(Gtk::Window& window, const std::string& what);

// Every text a widget under `window` draws itself with Cairo (a chart's
// axis labels, a card's figures: glyphs drawn outside any label or entry)
// that does not stand out by 4.5:1 (3:1 for large text and for single
// glyphs, which are icons) from what was painted under it. The window is
// drawn once more off screen, and each glyph drawing is compared with the
// picture just before it: its box is where it changed pixels, what lies
// under each of them is the picture before.
std::vector<std::string> unreadableDrawnTexts(Gtk::Window& window);

// Waits until a theme change has been painted to its end: the theme host's
// own animation, and the CSS colour transitions it may hand over to.
bool waitUntilThemeSettled(Gtk::Widget& widget);

}  // namespace vandrelle::testkit
