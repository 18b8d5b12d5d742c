/*
 * Drives ChartHistoryButton through a real window and modal host, reading its popup menu by
 * opening it, walking the children and closing it again. The fixture packs the button next to a
 * label and records every key the button hands back in chosen_, with std::nullopt standing for the
 * live view. The tests show that the button is offered only for a series that has months, that it
 * lists at most six of the latest months newest first, and that it marks the current key. They
 * also cover handing back one key per choice, taking a year and month from the month picker, and
 * following the store's net-worth series.
 */
#include "app/widgets/charts/chart_history_button.h"

#include <gtest/gtest.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;

using Series = AsyncValue<std::vector<ReportRow>>;

// `count` months ending with November 2026, oldest first.
Series months(int count) {
  // With count = 3 the loop runs i = 3, 2, 1, giving 2026-09, 2026-10 and 2026-11 with netWorth
  // 30, 20 and 10, so the oldest row comes first and carries the largest value.
  std::vector<ReportRow> rows;
  for (int i = count; i > 0; --i) {
    const int index = 2026 * 12 + 11 - i;  // months since year 0; i = 1 is November 2026
    // index % 12 is zero-based, so adding 1 gives the calendar month: for i = 1 the index is 2026
    // * 12 + 10, which yields year 2026 and month 11.
    rows.push_back({{"month", toMonthKey(localDate(index / 12, index % 12 + 1, 1))}, {"netWorth", 10.0 * i}});
  }
  return Series::data(rows);
}

class ChartHistoryButtonTest : public testkit::ScreenWorldTest {
 protected:
  ChartHistoryButtonTest() {
    page_.pack_start(*Gtk::manage(new Gtk::Label("Spending by Category")), Gtk::PACK_EXPAND_WIDGET);
    page_.pack_start(button_, Gtk::PACK_SHRINK);
    world_.show(page_);
  }

  // The texts of the menu's entries in order, "---" for a divider.
  std::vector<std::string> menuTexts() {
    // The menu's children exist to be read only while it is open, and every helper closes it again
    // so the next one starts from a closed menu.
    button_.openMenu();
    std::vector<std::string> texts;
    for (Gtk::Widget* item : button_.menu().get_children()) {
      if (dynamic_cast<Gtk::SeparatorMenuItem*>(item)) {
        texts.push_back("---");
      } else {
        texts.push_back(WidgetFinder::labelText(*item, "history_entry_text"));
      }
    }
    button_.menu().popdown();
    return texts;
  }

  // Accessible names of the entries that carry the "current" style class, read from the open menu
  // in the same way.
  std::vector<std::string> marked() {
    button_.openMenu();
    std::vector<std::string> names;
    for (Gtk::Widget* item : button_.menu().get_children()) {
      if (item->get_style_context()->has_class("current")) names.push_back(item->get_accessible()->get_name());
    }
    button_.menu().popdown();
    return names;
  }

  // Entries are found by the widget name "history_entry_" followed by the key, or by LIVE or
  // select_date for the live and picker entries.
  void choose(const std::string& value) {
    button_.openMenu();
    ASSERT_TRUE(WidgetFinder::activate(button_.menu(), "history_entry_" + value));
  }

  Gtk::Box page_{Gtk::ORIENTATION_HORIZONTAL, 8};
  // Each callback from the button, in order; std::nullopt means the live view was chosen.
  std::vector<std::optional<std::string>> chosen_;
  // Declared after page_ and chosen_, so both exist before the button is built and before its
  // callback can fire.
  ChartHistoryButton button_{world_.modalHost(),
                             [this](const std::optional<std::string>& key) { chosen_.push_back(key); }};
};

TEST_F(ChartHistoryButtonTest, OffersItselfOnlyForASeriesWithMonths) {
  struct Case {
    const char* series;
    Series value;
    bool offered;
    std::vector<std::string> monthEntries;
  };
  // Loading, failed and empty series hide the button; the recomputing case shows that reloading
  // keeps the months already known instead of hiding the button again.
  const Case cases[] = {
      {"loading", Series::loading(), false, {}},
      {"failed", Series::failure(std::make_exception_ptr(std::runtime_error("closed"))), false, {}},
      {"empty", Series::data({}), false, {}},
      {"3 months", months(3), true, {"2026-11", "2026-10", "2026-09"}},
      {"20 months", months(20), true, {"2026-11", "2026-10", "2026-09", "2026-08", "2026-07", "2026-06"}},
      {"recomputing 3 months", months(3).reloading(), true, {"2026-11", "2026-10", "2026-09"}},
  };
  for (const auto& c : cases) {
    button_.showSeries(c.value);
    // Visibility changes go through the main loop, so the test pumps until the mapped state
    // matches before checking.
    ASSERT_TRUE(pumpUntil([&] { return button_.get_mapped() == c.offered; })) << c.series;
    EXPECT_EQ(c.offered, button_.offered()) << c.series;
    if (!c.offered) {
      EXPECT_FALSE(WidgetFinder::isShowing(button_)) << c.series << ": no space taken";
      continue;
    }
    std::vector<std::string> monthEntries;
    for (const auto& text : menuTexts()) {
      // Keeps only entries shaped like "YYYY-MM", so fixed entries such as "Last Year" and the
      // dividers are left out; the 20-month case shows that only the six newest months are listed.
      if (text.size() == 7 && text[4] == '-') monthEntries.push_back(text);
    }
    EXPECT_EQ(c.monthEntries, monthEntries) << c.series;
  }
}

TEST_F(ChartHistoryButtonTest, MenuTextsInOrderAndTooltip) {
  button_.showSeries(months(2));
  const std::vector<std::string> expected{"Current (Live)", "---",       "2026-11", "2026-10", "---",
                                          "Last 6 Months",  "Last Year", "Overall", "---",     "Select Month..."};
  EXPECT_EQ(expected, menuTexts());
  // The button's first child is the Gtk::Button that carries the tooltip and accessible name.
  auto& button = *static_cast<Gtk::Button*>(button_.get_children().front());
  EXPECT_EQ("Historical Snapshot", button.get_tooltip_text());
  EXPECT_EQ("Historical Snapshot", button.get_accessible()->get_name());
}

TEST_F(ChartHistoryButtonTest, OpenMenuAndItsEntriesAreInTheApplicationsAccessibleTree) {
  button_.showSeries(months(2));
  // Another test sharing the X server may hold the pointer's grab a moment.
  ASSERT_TRUE(testkit::openUntilOnScreen(button_.menu(), [&] { button_.openMenu(); }));
  // Each entry other than a divider must also be reachable from the application's accessible root,
  // not only the menu.
  EXPECT_TRUE(testkit::isUnderApplicationAccessible(button_.menu()));
  for (Gtk::Widget* item : button_.menu().get_children()) {
    if (dynamic_cast<Gtk::SeparatorMenuItem*>(item)) continue;
    EXPECT_TRUE(testkit::isUnderApplicationAccessible(*item)) << item->get_accessible()->get_name();
  }
  button_.menu().popdown();
}

TEST_F(ChartHistoryButtonTest, MarksTheEntryOfTheCurrentKey) {
  button_.showSeries(months(3));
  struct Case {
    std::optional<std::string> key;
    std::vector<std::string> marked;
  };
  // A key that names no listed entry marks nothing, as opposed to falling back to the live entry.
  const Case cases[] = {
      {std::nullopt, {"Current (Live)"}},
      {"2026-10", {"2026-10"}},
      {"last_year", {"Last Year"}},
      {"2019-03", {}},  // picked in the month picker, not among the latest months
  };
  for (const auto& c : cases) {
    button_.setHistoryKey(c.key);
    EXPECT_EQ(c.marked, marked()) << c.key.value_or("none");
  }
}

TEST_F(ChartHistoryButtonTest, EachChoiceCallsBackOnce) {
  button_.showSeries(months(3));
  choose("LIVE");  // live is shown already: called again with none
  choose("2026-10");
  choose("last_6m");
  choose("overall");
  const std::vector<std::optional<std::string>> expected{std::nullopt, "2026-10", "last_6m", "overall"};
  EXPECT_EQ(expected, chosen_);
}

TEST_F(ChartHistoryButtonTest, PickedMonthIsHandedOnAsYearAndMonth) {
  button_.showSeries(months(3));
  choose("select_date");
  auto& picker = WidgetFinder::requireByName(world_.modalHost(), "month_picker");
  ASSERT_TRUE(testkit::waitUntilOnScreen(picker));
  EXPECT_EQ("2026", WidgetFinder::labelText(picker, "month_picker_year")) << "opens on the current year";
  // Seven presses on the previous-year control move the picker from 2026 to 2019.
  for (int year = 2026; year > 2019; --year) ASSERT_TRUE(WidgetFinder::activate(picker, "month_picker_previous_year"));
  EXPECT_EQ("2019", WidgetFinder::labelText(picker, "month_picker_year"));
  // The month control's number is the calendar month, so month_picker_month_3 hands on "2019-03".
  ASSERT_TRUE(WidgetFinder::activate(picker, "month_picker_month_3"));
  ASSERT_TRUE(pumpUntil([&] { return !chosen_.empty(); }));
  EXPECT_EQ(std::vector<std::optional<std::string>>{"2019-03"}, chosen_);
  // The picker must also be closed: the modal host's stack is back to empty.
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
}

TEST_F(ChartHistoryButtonTest, CancelledPickerHandsNothingOn) {
  button_.showSeries(months(3));
  choose("select_date");
  auto& picker = WidgetFinder::requireByName(world_.modalHost(), "month_picker");
  ASSERT_TRUE(WidgetFinder::activate(picker, "month_picker_cancel"));
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 0; }));
  // Flushes pending main-loop work so that a late callback would already have landed in chosen_
  // before the check.
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(ChartHistoryButtonTest, FollowsTheNetWorthSeriesOfTheStore) {
  world_.seedAccount(testkit::ScreenWorld::account("a"));
  world_.seedTransactions({testkit::ScreenWorld::transaction("t", "a", 20, false, "Groceries", "EUR",
                                                             localDate(2026, 10, 3))});
  button_.follow(world_.container());
  ASSERT_TRUE(pumpUntil([&] { return button_.offered(); }));
  // A single October spending yields months from 2026-12 back to 2026-10, so the followed series
  // runs from the first transaction's month up to the present month.
  const std::vector<std::string> expected{"Current (Live)", "---",       "2026-12", "2026-11", "2026-10", "---",
                                          "Last 6 Months",  "Last Year", "Overall", "---",     "Select Month..."};
  EXPECT_EQ(expected, menuTexts());
}

TEST_F(ChartHistoryButtonTest, IconShowsWhetherAKeyIsSet) {
  button_.showSeries(months(1));
  auto icons = static_cast<Gtk::Box*>(static_cast<Gtk::Button*>(button_.get_children().front())->get_child())
                   ->get_children();
  // The button's content box holds two icons: the first is visible while no key is set, the second
  // once a key is set.
  ASSERT_EQ(2u, icons.size());
  EXPECT_TRUE(icons[0]->get_visible());
  EXPECT_FALSE(icons[1]->get_visible());
  // The icons switch as soon as the key is set, without pumping the main loop.
  button_.setHistoryKey("last_6m");
  EXPECT_FALSE(icons[0]->get_visible());
  EXPECT_TRUE(icons[1]->get_visible());
}

}  // namespace
}  // namespace vandrelle
