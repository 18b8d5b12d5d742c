/*
 * Checks that a ChartCard wraps its content in a glass card of the given height, corner radius and
 * entrance motion, names itself for accessibility, and follows later height changes; the test
 * waits for the entrance to finish before measuring, since allocations during the slide are not
 * final.
 */
#include "app/widgets/charts/chart_card.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <chrono>
#include <string>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using std::chrono::milliseconds;
using testkit::pumpUntil;

using ChartCardTest = testkit::ScreenWorldTest;

TEST_F(ChartCardTest, GlassCardOfItsHeightWithItsEntranceAndName) {
  auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  auto* card = Gtk::manage(
      new ChartCard("Net worth composition panel", 280, {.duration = milliseconds(500), .slideY = 0.1}, 24));
  card->card().pack_start(*Gtk::manage(new Gtk::Label("Net Worth")), Gtk::PACK_SHRINK);
  page->pack_start(*card, Gtk::PACK_SHRINK);
  world_.show(*page);
  // If the desktop turns animations off, finished() is true at once and the pump returns
  // immediately.
  ASSERT_TRUE(pumpUntil([&] { return card->finished(); })) << "the desktop's animations are off: in place at once";
  EXPECT_EQ(280, card->card().get_allocated_height());
  EXPECT_TRUE(card->card().get_style_context()->has_class("glass-card"));
  EXPECT_DOUBLE_EQ(24, card->card().cornerRadius());
  EXPECT_EQ(milliseconds(500), card->motion().duration);
  EXPECT_DOUBLE_EQ(0.1, card->motion().slideY);
  EXPECT_EQ("Net worth composition panel", std::string(card->get_accessible()->get_name()));

  // The new height reaches the allocation only after a layout pass, so the test pumps until it
  // shows.
  card->setHeight(420);
  ASSERT_TRUE(pumpUntil([&] { return card->card().get_allocated_height() == 420; }));
  EXPECT_EQ(420, card->height());
}

}  // namespace
}  // namespace vandrelle
