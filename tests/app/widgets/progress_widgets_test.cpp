/*
 * Tests the progress widgets. The percentage text is rounded and clamped. A bar fills from the
 * left up to its progress, clamped to 0–1. A ring draws its arc clockwise from 12 o'clock over its
 * track. The track follows the theme. Drawn renders a widget off screen so single pixels can be
 * read, and onRing turns a fraction of a turn into a point on the middle of the ring's stroke.
 * These tests compare exact colours at points inside the fill or the track and away from edges,
 * where antialiasing would blend the two.
 */
#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "app/config/app_theme.h"
#include "app/widgets/theme_host.h"
#include "app/widgets/budget_progress.h"
#include "app/widgets/progress_bar.h"
#include "app/widgets/progress_ring.h"
#include "app/widgets/progress_share.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

// A fixed fill colour, so the fill can be told apart from the theme's track colour.
constexpr Color kFill = Color::fromRgb(0x2196F3);

// The widget drawn as it is now, onto an image of its allocated size.
class Drawn {
 public:
  // Renders the widget's current state through gtk_widget_draw onto an ARGB32 image the size of
  // its allocation; flush() makes the pixels readable through get_data().
  explicit Drawn(Gtk::Widget& widget)
      : surface_(Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, widget.get_allocated_width(),
                                             widget.get_allocated_height())) {
    auto cr = Cairo::Context::create(surface_);
    gtk_widget_draw(widget.gobj(), cr->cobj());
    surface_->flush();
  }

  // The opaque colour at (x, y).
  Color at(double x, double y) const {
    // Each row is stride bytes long and each pixel 4 bytes wide; fractional coordinates are
    // truncated toward zero.
    const auto* pixel = surface_->get_data() + surface_->get_stride() * static_cast<int>(y) + 4 * static_cast<int>(x);
    // Cairo stores each pixel as a native-endian 32-bit word, so on a little-endian machine bytes
    // 2, 1 and 0 are red, green and blue; values are premultiplied, so only opaque pixels give
    // their true colour.
    return Color{pixel[2], pixel[1], pixel[0], pixel[3]};
  }

 private:
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
};

class ProgressWidgetsTest : public testkit::ScreenWorldTest {
 protected:
  template <class W>
  W& show(W& widget) {
    // The 20 px border keeps the widget off the window's edges, and PACK_SHRINK gives it its
    // natural height while it takes the full width.
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    page->set_border_width(20);
    page->pack_start(widget, Gtk::PACK_SHRINK);
    world_.show(*page);
    return widget;
  }
  // The palette of whatever theme ThemeHost currently has applied.
  const AppThemeColors& colors() { return ThemeHost::instance().colors(); }
};

TEST(ProgressShare, ClampsAndRoundsThePercentage) {
  const struct {
    double progress;
    const char* text;
  } kCases[] = {{0, "0%"}, {0.25, "25%"}, {0.005, "1%"}, {0.994, "99%"}, {1, "100%"}, {1.7, "100%"}, {-0.2, "0%"},
                {std::numeric_limits<double>::quiet_NaN(), "0%"}};
  for (const auto& c : kCases) EXPECT_EQ(c.text, progressPercentText(c.progress)) << c.progress;
}

TEST_F(ProgressWidgetsTest, BarFillsFromTheLeftUpToItsProgress) {
  auto& bar = show(*Gtk::manage(new ProgressBar(5)));
  bar.setProgress(0.4, kFill);
  ASSERT_TRUE(testkit::waitForNextFrame(bar));
  EXPECT_EQ(5, bar.get_allocated_height());
  const double width = bar.get_allocated_width();
  Drawn drawn(bar);
  // Points at 20% and 38% of the width lie in the 40% fill; points at 42% and 80% lie on the
  // track, leaving a margin on each side of the fill's end.
  EXPECT_EQ(kFill, drawn.at(width * 0.2, 2));
  EXPECT_EQ(kFill, drawn.at(width * 0.38, 2));
  EXPECT_EQ(colors().surfaceRaised, drawn.at(width * 0.42, 2));
  EXPECT_EQ(colors().surfaceRaised, drawn.at(width * 0.8, 2));
  EXPECT_EQ(Atk::ROLE_PROGRESS_BAR, bar.get_accessible()->get_role());
  EXPECT_EQ("40%", std::string(bar.get_accessible()->get_name()));
}

TEST_F(ProgressWidgetsTest, BarShowsProgressOutsideTheRangeAtItsEnds) {
  auto& bar = show(*Gtk::manage(new ProgressBar(8)));
  // The width is read once, before any change of progress.
  const double width = bar.get_allocated_width();
  bar.setProgress(1.2, kFill);
  // 1.2 is stored as 1, so the whole bar is fill and the pixel 5 px from the right end shows it.
  EXPECT_DOUBLE_EQ(1, bar.progress());
  EXPECT_EQ(kFill, Drawn(bar).at(width - 5, 4));
  bar.setProgress(-3, kFill);
  EXPECT_DOUBLE_EQ(0, bar.progress());
  EXPECT_EQ(colors().surfaceRaised, Drawn(bar).at(5, 4));
  EXPECT_EQ("0%", std::string(bar.get_accessible()->get_name()));
}

// A point on the ring's stroke at `turn` (0 at 12 o'clock, clockwise).
struct RingPoint {
  double x;
  double y;
};
RingPoint onRing(const ProgressRing& ring, double turn) {
  // The radius reaches the middle of the stroke: with diameter 44 and stroke 4, (44 − 4) / 2 = 20.
  const double radius = (ring.look().diameter - ring.look().stroke) / 2;
  // Turn 0 gives −π/2, the top; since screen y grows downward, larger turns go clockwise, so turn
  // 0.25 gives angle 0, at the right.
  const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * turn;
  return {ring.get_allocated_width() / 2.0 + radius * std::cos(angle),
          ring.get_allocated_height() / 2.0 + radius * std::sin(angle)};
}

TEST_F(ProgressWidgetsTest, RingDrawsItsArcClockwiseFromTheTopOverTheTrack) {
  auto& ring = show(*Gtk::manage(new ProgressRing({.diameter = 44, .stroke = 4}, kFill, 0.25, "25%")));
  EXPECT_EQ(44, ring.get_allocated_width());
  EXPECT_EQ(44, ring.get_allocated_height());
  Drawn drawn(ring);
  // With progress 0.25, points up to turn 0.2 lie on the arc and points from 0.4 onward on the
  // track; the arc's ends are not sampled.
  for (double turn : {0.05, 0.125, 0.2}) {
    const auto point = onRing(ring, turn);
    EXPECT_EQ(kFill, drawn.at(point.x, point.y)) << turn;
  }
  for (double turn : {0.4, 0.5, 0.75, 0.9}) {
    const auto point = onRing(ring, turn);
    EXPECT_EQ(colors().surfaceRaised, drawn.at(point.x, point.y)) << turn;
  }
  EXPECT_EQ("25%", ring.centreText());
  EXPECT_EQ("25%", std::string(ring.get_accessible()->get_name()));
  EXPECT_EQ(Atk::ROLE_PROGRESS_BAR, ring.get_accessible()->get_role());
}

TEST_F(ProgressWidgetsTest, RingIsFullAtOneAndBareAtZero) {
  // Progress 3 is clamped to 1, so every sampled point on the ring is fill.
  auto& ring = show(*Gtk::manage(new ProgressRing({.diameter = 64, .stroke = 6, .textPixels = 14}, kFill, 3, "100%")));
  EXPECT_DOUBLE_EQ(1, ring.progress());
  {
    Drawn drawn(ring);
    for (double turn : {0.0, 0.3, 0.6, 0.95}) {
      const auto point = onRing(ring, turn);
      EXPECT_EQ(kFill, drawn.at(point.x, point.y)) << turn;
    }
  }
  ring.setProgress(0, "0%");
  Drawn drawn(ring);
  // No round cap at 12 o'clock either.
  for (double turn : {0.0, 0.5}) {
    const auto point = onRing(ring, turn);
    EXPECT_EQ(colors().surfaceRaised, drawn.at(point.x, point.y)) << turn;
  }
  EXPECT_EQ("0%", std::string(ring.get_accessible()->get_name()));
}

TEST_F(ProgressWidgetsTest, TrackFollowsTheTheme) {
  auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  page->set_border_width(20);
  page->get_style_context()->add_class("vd-page");
  auto* rings = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  page->pack_start(*rings, Gtk::PACK_SHRINK);
  // A bare ring with the default look, kept so the track colour can be sampled after the theme
  // changes.
  auto* bare = Gtk::manage(new ProgressRing({}, kFill, 0, "0%"));
  rings->pack_start(*bare, Gtk::PACK_SHRINK);
  rings->pack_start(*Gtk::manage(new ProgressRing({.diameter = 40}, kFill, 0.25, "25%")), Gtk::PACK_SHRINK);
  rings->pack_start(*Gtk::manage(new ProgressRing({.diameter = 64, .stroke = 6, .textPixels = 14,
                                                   .textWeight = Pango::WEIGHT_ULTRABOLD},
                                                  kFill, 0.8, "80%")),
                    Gtk::PACK_SHRINK);
  ProgressBar* empty = nullptr;
  for (double share : {0.0, 0.3, 0.801, 1.2}) {
    // A bar over budget is 8 px high; the others are 5 px.
    auto* bar = Gtk::manage(new ProgressBar(share > 1 ? 8 : 5));
    // Each share is taken against a budget of 1, so the bar's colour comes from BudgetProgress for
    // that share.
    const BudgetProgress progress = BudgetProgress::of(share, 1);
    bar->setProgress(progress.progress, progress.barColour(colors()));
    page->pack_start(*bar, Gtk::PACK_SHRINK);
    // Keeps the first bar, whose share is 0, so it shows only track.
    if (!empty) empty = bar;
  }
  world_.show(*page);
  testkit::saveScreenshot(*page, "progress_widgets_light.png");
  // Applies the dark theme after the first screenshot, then waits a frame so the widgets redraw
  // with the dark palette.
  ThemeHost::instance().apply(AppTheme::darkTheme());
  ASSERT_TRUE(testkit::waitForNextFrame(*page));
  // On the empty bar and the bare ring, the track must now be the dark palette's raised surface.
  EXPECT_EQ(AppThemeColors::dark().surfaceRaised, Drawn(*empty).at(10, 2));
  const auto point = onRing(*bare, 0.5);
  EXPECT_EQ(AppThemeColors::dark().surfaceRaised, Drawn(*bare).at(point.x, point.y));
  testkit::saveScreenshot(*page, "progress_widgets_dark.png");
}

}  // namespace
}  // namespace vandrelle
