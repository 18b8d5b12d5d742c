/*
 * Drives the Transactions tab through real pointer and keyboard input, one parameterized test per
 * `ControlRow`. Each row says how to prepare the tab (`prepare`), which widget to act on (`find`),
 * what should follow (`effect`), and a `done` predicate that polls the main loop until the effect
 * shows. `runControlRow` performs the press and checks `done`. Every row is prepared from fresh
 * seeded data, so there is no shared state between rows.
 */
#include <string>
#include <vector>

#include "app/screens/budgeting/filter_chip_button.h"
#include "app/screens/budgeting/scrollable_chip_row.h"
#include "app/screens/budgeting/transactions_tab.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/budgeting/transactions_tab_fixture.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// The Transactions tab with one transaction for every chip: each chip, alone,
// lists a set of its own.
class TransactionsTabControls : public TransactionsTabTest,
                                public ::testing::WithParamInterface<ControlRow<TransactionsTabControls>> {
 public:
  using Ids = std::vector<std::string>;

  // Wide enough by default that every chip of a row shows without scrolling
  // its strip; the strip's own rows use the narrower default window.
  void showSeeded(int width = kWide) {
    // The amounts 5, 50, 300, 1000 and 3000 fall one in each amount range. b1 and b2 belong to
    // account "b" and the rest to the default "a". The five dates all lie before the fixed now of
    // 15 March.
    world_.seedTransactions({dated("rt-s-2026-03-01T00:00:00.000", "2026-03-01T00:00", 5, "Music", "Subscriptions"),
                             dated("b1", "2026-03-02T10:00", 50, "Pharmacy", "Health", "b"),
                             dated("b2", "2026-03-03T10:00", 300, "Pay", "Salary", "b"),
                             dated("g1", "2026-03-04T10:00", 1000, "Coffee shop", "Groceries"),
                             dated("big", "2026-03-05T10:00", 3000, "Market", "Groceries")});
    tab_ = &showTab(width);
    // The chip rows fill in after the tab first shows. The Salary chip of the income row appearing
    // is taken as the sign that they are ready.
    ASSERT_TRUE(pumpUntil([&] { return chipIn("income_chips", "Salary") != nullptr; })) << "the chip rows show";
    // The unfiltered list is newest first, matching `kEveryRow`.
    ASSERT_EQ(kEveryRow, listed());
  }
  // The tab with a chip of `row` already chosen, so that its "All" has work.
  void showWithChosen(const std::string& row, const std::string& label) {
    showSeeded();
    // A fatal assertion in `showSeeded` only returns from that function, so this check stops the
    // tap on a tab that never showed.
    if (::testing::Test::HasFatalFailure()) return;
    tapChip(*tab_, row, label);
  }

  Gtk::Window& window() { return world_.window(); }
  TransactionsTab& tab() { return *tab_; }
  Ids listed() { return listedIds(*tab_); }
  // Waits until the list, redrawn for the new filter, shows `ids`.
  bool lists(const Ids& ids) { return pumpUntil([&] { return waitForList(*tab_) && listed() == ids; }); }
  // The cast throws `std::bad_cast` if a widget named "filter_chip" is not a `FilterChipButton`.
  // The function returns nullptr when no chip has the label.
  Gtk::Widget* chipIn(const std::string& row, const std::string& label) {
    for (Gtk::Widget* widget : WidgetFinder::findAllByName(WidgetFinder::requireByName(*tab_, row), "filter_chip"))
      if (dynamic_cast<FilterChipButton&>(*widget).get_label() == label) return widget;
    return nullptr;
  }
  Gtk::Widget& chip(const std::string& row, const std::string& label) {
    Gtk::Widget* found = chipIn(row, label);
    if (!found) throw std::runtime_error(row + " has no chip " + label);
    return *found;
  }
  // `at` throws if fewer than `index` + 1 tiles exist.
  Gtk::Widget& tile(std::size_t index) { return *WidgetFinder::findAllByName(*tab_, "transaction_tile").at(index); }
  bool editSheetOpen() {
    return pumpUntil([&] {
      // Only the topmost modal is checked, so the sheet must be in front, not merely open.
      Gtk::Widget* top = world_.modalHost().topContent();
      return top && WidgetFinder::findByName(*top, "edit_transaction");
    });
  }

  ScrollableChipRow& strip(const std::string& row) {
    return dynamic_cast<ScrollableChipRow&>(WidgetFinder::requireByName(*tab_, row));
  }
  // Whether `widget` lies wholly in the visible part of its row's strip.
  bool seenInStrip(const std::string& row, Gtk::Widget& widget) {
    Gtk::Widget& shown = WidgetFinder::requireByName(*tab_, row + "_strip");
    int x = 0, y = 0;
    return widget.translate_coordinates(shown, 0, 0, x, y) && x >= 0 &&
           x + widget.get_allocated_width() <= shown.get_allocated_width();
  }
  // Tab through the X server until `widget` has the keyboard focus.
  bool tabOnto(Gtk::Widget& widget) {
    // The cap ends the loop when the widget can never take focus, and the result is then false.
    constexpr int kMostTabs = 80;
    if (!focusForKeys(window())) return false;
    for (int press = 0; press < kMostTabs && !widget.has_focus(); ++press) {
      pressKeyThroughX(window(), GDK_KEY_Tab);
      // Each press is allowed to settle, so `has_focus` reflects that key before the next one.
      settleInput(widget);
    }
    return widget.has_focus();
  }

  static constexpr int kWide = 1100;
  // All five seeded ids, newest first.
  static inline const Ids kEveryRow{"big", "g1", "b2", "b1", "rt-s-2026-03-01T00:00:00.000"};

 private:
  TransactionsTab* tab_ = nullptr;
};

namespace transactions_tab_table {

using Row = ControlRow<TransactionsTabControls>;
using Ids = TransactionsTabControls::Ids;

const auto seeded = [](TransactionsTabControls& t) { t.showSeeded(); };

// A chip of `row`, by pointer and by Space, listing only `ids`.
std::vector<Row> chipRows(const std::string& row, const std::string& label, Ids ids) {
  // The same row is run once by pointer and once by keys.
  return byPointerAndKeys(Row{
      .control = row + " " + label,
      .prepare = seeded,
      .find = [row, label](TransactionsTabControls& t) -> Gtk::Widget& { return t.chip(row, label); },
      .effect = "lists only the transactions of that chip",
      .done = [ids](TransactionsTabControls& t) { return t.lists(ids); }});
}

// A row's "All" chip after one of its chips was chosen: the whole list again.
std::vector<Row> allChipRows(const std::string& row, const std::string& chosen) {
  // `prepare` chooses `chosen` first, so pressing "All" has a narrowed list to undo.
  return byPointerAndKeys(Row{
      .control = row + " All",
      .prepare = [row, chosen](TransactionsTabControls& t) { t.showWithChosen(row, chosen); },
      .find = [row](TransactionsTabControls& t) -> Gtk::Widget& { return t.chip(row, "All"); },
      .effect = "lists every transaction again",
      .done = [](TransactionsTabControls& t) { return t.lists(TransactionsTabControls::kEveryRow); }});
}

// The entry of 5 also matches "< 10" and Subscriptions, so the same list is expected for those
// chips.
const Ids kRecurring{"rt-s-2026-03-01T00:00:00.000"};

// At `ScreenWorld::kDefaultWidth` the first row overflows its strip, which the strip rows need.
const auto narrow = [](TransactionsTabControls& t) { t.showSeeded(ScreenWorld::kDefaultWidth); };

// At the default width the amount chips lie past the strip's right edge.
std::vector<Row> stripRows() {
  std::vector<Row> rows = byPointerAndKeys(Row{.control = "main_chips right arrow",
                           .prepare = narrow,
                           .find = [](TransactionsTabControls& t) -> Gtk::Widget& {
                             return WidgetFinder::requireByName(t.tab(), "main_chips_right");
                           },
                           .effect = "scrolls the chip strip towards its end",
                           .done =
                               [](TransactionsTabControls& t) {
                                 // Any scroll away from the start counts as success.
                                 return pumpUntil([&] { return t.strip("main_chips").position() > 0; });
                               }});
  // This row is keyboard only. Its gesture presses Tab until the "> 2000" chip has focus, and
  // `done` then waits for that chip to lie wholly inside the visible strip.
  rows.push_back(Row{.control = "main_chips chip past the strip's edge",
          .by = PressBy::keyboard,
          .prepare = narrow,
          // The row itself: the chip is reached by Tab alone, not scrolled to first.
          .find = [](TransactionsTabControls& t) -> Gtk::Widget& { return t.strip("main_chips"); },
          .effect = "Tab onto it scrolls the strip so the focused chip shows",
          .done =
              [](TransactionsTabControls& t) {
                Gtk::Widget& chip = t.chip("main_chips", "> 2000");
                return pumpUntil([&] { return t.seenInStrip("main_chips", chip); });
              },
          .gesture = [](TransactionsTabControls& t, Gtk::Widget&) {
            ASSERT_TRUE(t.tabOnto(t.chip("main_chips", "> 2000")));
          }});
  return rows;
}

const std::vector<Row> kTransactionsTabControls = joined<TransactionsTabControls>({
    // The search field takes the focus by a click or by Tab; what is typed
    // through the X server then narrows the list ("C" first by the key row).
    byPointerAndKeys(Row{.control = "Search field",
                         .prepare = seeded,
                         .find = [](TransactionsTabControls& t) -> Gtk::Widget& {
                           return WidgetFinder::requireByName(t.tab(), "transaction_search");
                         },
                         .effect = "typing narrows the list to the matching descriptions",
                         .done =
                             [](TransactionsTabControls& t) {
                               // The key row has already typed "C". The rest makes "Coffee", which
                               // only g1 ("Coffee shop") matches.
                               typeThroughX(t.window(), "offee");
                               return t.lists({"g1"});
                             }},
                     GDK_KEY_C),
    chipRows("main_chips", "Recurring", kRecurring),
    chipRows("main_chips", "Alpha", {"big", "g1", "rt-s-2026-03-01T00:00:00.000"}),
    chipRows("main_chips", "Beta", {"b2", "b1"}),
    chipRows("main_chips", "< 10", kRecurring),
    chipRows("main_chips", "10 - 100", {"b1"}),
    chipRows("main_chips", "100 - 500", {"b2"}),
    chipRows("main_chips", "500 - 2000", {"g1"}),
    chipRows("main_chips", "> 2000", {"big"}),
    allChipRows("main_chips", "Beta"),
    chipRows("expense_chips", "Groceries", {"big", "g1"}),
    chipRows("expense_chips", "Health", {"b1"}),
    chipRows("expense_chips", "Subscriptions", kRecurring),
    allChipRows("expense_chips", "Health"),
    chipRows("income_chips", "Salary", {"b2"}),
    allChipRows("income_chips", "Salary"),
    stripRows(),
    byPointerAndKeys(Row{.control = "Transaction row",
                         .prepare = seeded,
                         .find = [](TransactionsTabControls& t) -> Gtk::Widget& { return t.tile(0); },
                         .effect = "opens the edit sheet of that transaction",
                         .done = [](TransactionsTabControls& t) { return t.editSheetOpen(); }},
                     GDK_KEY_Return),
    {Row{.control = "Transaction list Down",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Down,
         .prepare = seeded,
         .find = [](TransactionsTabControls& t) -> Gtk::Widget& { return t.tile(0); },
         .effect = "moves the focus to the next transaction",
         .done = [](TransactionsTabControls& t) { return pumpUntil([&] { return t.tile(1).has_focus(); }); }},
     Row{.control = "Transaction list Up",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Up,
         .prepare = seeded,
         .find = [](TransactionsTabControls& t) -> Gtk::Widget& { return t.tile(1); },
         .effect = "moves the focus to the transaction before",
         .done = [](TransactionsTabControls& t) { return pumpUntil([&] { return t.tile(0).has_focus(); }); }}},
});

}  // namespace transactions_tab_table

TEST_P(TransactionsTabControls, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// `controlRowName` gives each instance a name from its row.
INSTANTIATE_TEST_SUITE_P(TransactionsTab, TransactionsTabControls,
                         ::testing::ValuesIn(transactions_tab_table::kTransactionsTabControls),
                         controlRowName<TransactionsTabControls>);

}  // namespace vandrelle::testkit
