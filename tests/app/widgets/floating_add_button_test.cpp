/*
 * Places a FloatingAddButton over a page in a 420 by 700 Gtk::Overlay. It checks that the button
 * is 56 by 56 and sits kMargin in from the lower right corner, that its shadow reaches past it
 * with more below than above, that its accessible name is the label given, and that a click runs
 * its action once.
 */
#include "app/widgets/floating_add_button.h"

#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "platform/ui/widget_finder.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

class FloatingAddButtonTest : public testkit::ScreenWorldTest {};

TEST_F(FloatingAddButtonTest, FloatsInTheLowerRightCornerAndRunsItsAction) {
  int taps = 0;
  auto* page = Gtk::manage(new Gtk::Overlay());
  page->add(*Gtk::manage(new Gtk::Label("page")));
  auto* button = Gtk::manage(new FloatingAddButton([&] { ++taps; }, "Add account"));
  page->add_overlay(*button);
  world_.show(*page, 420, 700);
  int x = 0, y = 0;
  ASSERT_TRUE(button->translate_coordinates(*page, 0, 0, x, y));
  EXPECT_EQ(420 - FloatingAddButton::kMargin, x + button->get_allocated_width());
  EXPECT_EQ(700 - FloatingAddButton::kMargin, y + button->get_allocated_height());
  EXPECT_EQ(56, button->get_allocated_width());
  EXPECT_EQ(56, button->get_allocated_height());
  // Its shadow is drawn past its edges, more below than above.
  const Gtk::Allocation clip = button->get_clip(), place = button->get_allocation();
  EXPECT_LT(clip.get_x(), place.get_x());
  // Compares the overhang above, place top minus clip top, with the overhang below, clip bottom
  // minus place bottom; for example, 4 above and 10 below passes.
  EXPECT_LT(place.get_y() - clip.get_y(), clip.get_y() + clip.get_height() - place.get_y() - place.get_height());
  EXPECT_EQ("Add account", button->get_accessible()->get_name());
  WidgetFinder::click(*button);
  EXPECT_EQ(1, taps);
}

}  // namespace
}  // namespace vandrelle
