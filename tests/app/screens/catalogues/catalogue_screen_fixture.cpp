/*
 * Implements the catalogue fixture's helpers, which read what a catalogue page shows and drive it
 * the way a person would: switching tabs, scrolling a widget into view, pressing a card's bin and
 * the floating add button. Each helper pumps the main loop until the interface has settled, so a
 * test can read the result on the next line. Routes such as a confirmation or a sheet are reached
 * through the world's modal host, so `answerConfirmation` only works after `pressDelete` has
 * opened one. `storedList` reads preferences straight from `AppStorage` and parses them as JSON.
 */
#include "tests/app/screens/catalogues/catalogue_screen_fixture.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include <stdexcept>

#include "app/services/app_storage.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// Labels are searched only inside `catalogue_list`, so a `card_name` label elsewhere on the page
// is not counted; the order is the order `findAllByName` returns them in.
std::vector<std::string> CatalogueScreenTest::cardNames() {
  std::vector<std::string> names;
  for (Gtk::Widget* label : WidgetFinder::findAllByName(WidgetFinder::requireByName(page(), "catalogue_list"),
                                                        "card_name"))
    names.push_back(WidgetFinder::labelText(*label));
  return names;
}

// Cards are matched on their accessible name, not on their `card_name` label, and the first match
// wins. Throwing rather than asserting is needed because the method returns a reference.
Gtk::Widget& CatalogueScreenTest::card(const std::string& name) {
  for (Gtk::Widget* card : WidgetFinder::findAllByName(page(), "catalogue_card"))
    if (card->get_accessible()->get_name() == name) return *card;
  throw std::runtime_error("no card named " + name);
}

void CatalogueScreenTest::selectTab(std::size_t position) {
  WidgetFinder::click(WidgetFinder::requireByName(page(), "catalogue_tabs_" + std::to_string(position)));
  // The pump lets the new tab build its cards before `cardNames` reads them.
  EXPECT_TRUE(pumpPending());
}

void CatalogueScreenTest::scrollIntoView(Gtk::Widget& widget) {
  auto& scroller = dynamic_cast<Gtk::ScrolledWindow&>(*widget.get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  Gtk::Widget& list = WidgetFinder::requireByName(scroller, "catalogue_list");
  auto adjustment = scroller.get_vadjustment();
  // Asked again until it holds: the list may still be laid out anew. The
  // list's own coordinates do not move with the scrolling.
  ASSERT_TRUE(pumpUntil([&] {
    int x = 0, y = 0;
    if (!widget.translate_coordinates(list, 0, 0, x, y)) return false;
    // `top` is the widget's offset inside the visible window. For example, with y = 900, value
    // 600, page 500 and height 40, top is 300 and 340 ≤ 500, so it holds; with y = 1200, top is
    // 600 and the value is moved.
    const double top = y - adjustment->get_value();
    if (top >= 0 && top + widget.get_allocated_height() <= adjustment->get_page_size()) return true;
    // Clamping to upper − page size keeps the value inside the scroll range; with upper 1500 and
    // page 500, the value goes no higher than 1000 even when y is larger.
    adjustment->set_value(std::min<double>(y, adjustment->get_upper() - adjustment->get_page_size()));
    return false;
  }));
  // Waiting for a painted frame ensures that a real click lands on the scrolled position and not
  // on the old one.
  ASSERT_TRUE(waitForNextFrame(scroller));
}

void CatalogueScreenTest::pressDelete(const std::string& name) {
  Gtk::Widget& bin = WidgetFinder::requireByName(card(name), "card_delete");
  scrollIntoView(bin);
  ASSERT_TRUE(waitUntilOnScreen(bin));
  WidgetFinder::click(bin);
  // A depth of exactly 1 means that one route, the confirmation, is open.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; }));
  ASSERT_TRUE(waitUntilOnScreen(topRoute()));
}

void CatalogueScreenTest::answerConfirmation(bool confirmed) {
  WidgetFinder::click(
      WidgetFinder::requireByName(topRoute(), confirmed ? "confirmation_delete" : "confirmation_cancel"));
  ASSERT_TRUE(waitUntilNoRoute());
}

Gtk::Widget& CatalogueScreenTest::pressAdd() {
  WidgetFinder::click(WidgetFinder::requireByName(page(), "floating_add_button"));
  // A non-void function cannot use gtest's `ASSERT_*`, so a failed open throws instead.
  if (!pumpUntil([&] { return world_.modalHost().depth() == 1; }))
    throw std::runtime_error("the floating + opened nothing");
  EXPECT_TRUE(waitUntilOnScreen(topRoute()));
  return topRoute();
}

Gtk::Widget& CatalogueScreenTest::topRoute() {
  Gtk::Widget* top = world_.modalHost().topContent();
  if (!top) throw std::runtime_error("no route is open");
  return *top;
}

nlohmann::json CatalogueScreenTest::storedList(const std::string& key) {
  const auto text = AppStorage::getString(key);
  // A missing or empty string yields an empty array rather than a parse error, so a key that was
  // never stored reads as [].
  return text && !text->empty() ? nlohmann::json::parse(*text) : nlohmann::json::array();
}

std::string CatalogueScreenTest::emptyLine(std::size_t index) {
  return WidgetFinder::labelText(page(), "empty_line_" + std::to_string(index));
}

}  // namespace vandrelle::testkit
