/*
 * Presses every control of a stock's value history and its snapshot editor through the X server,
 * by pointer and by keyboard, and checks the effect each should have. Each ControlRow gives a
 * control's name, a prepare step that builds the screen, a find step for the widget to press, and
 * a done check that polls the main loop for the result; kSnapshotEditorControls lists them and the
 * parameterized test runs each one. The fixture seeds one hand-entered and one derived month and a
 * known closing price for a fixed day. Two more tests check the Tab order of the editor and of the
 * history.
 */
#include <gtkmm/container.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/snapshots/snapshot_editor_dialog.h"
#include "app/screens/snapshots/snapshot_manager_sheet.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/app/screens/snapshots/snapshot_manager_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

class SnapshotEditorControlsTest : public SnapshotManagerTest,
                                   public ::testing::WithParamInterface<ControlRow<SnapshotEditorControlsTest>> {
 public:
  // A fixed day: its month 2026-12 is the month a new snapshot is saved for, and its served close
  // of 150 is the price shown as "150.00".
  static constexpr std::chrono::local_days kToday{std::chrono::year(2026) / 12 / 14};

  // A stock's value history with a hand-entered month and a derived one; the
  // price service knows today's close.
  void showHistory() {
    serveClose("XYZ", kToday, 150);
    // The newer month is entered by hand as 10 units at 187.4; the older one is derived.
    store(stock(), {row("man", "2026-11", "manual", 10, 187.4), row("auto", "2026-10", "auto", 10, 180)});
    open(stock());
    // Months are listed newest first.
    ASSERT_EQ((std::vector<std::string>{"2026-11", "2026-10"}), shownMonths());
  }
  void showNewEditor() {
    showHistory();
    openEditor();
  }

  Gtk::Widget& inManager(const std::string& name) { return WidgetFinder::requireByName(manager(), name); }
  Gtk::Widget& inCard(const std::string& month, const std::string& name) {
    return WidgetFinder::requireByName(cardOf(month), name);
  }
  Gtk::Widget& inEditor(const std::string& name) { return WidgetFinder::requireByName(editor(), name); }
  // Null when no route is open or the name is not in the top route, so callers can poll it.
  Gtk::Widget* inTopRoute(const std::string& name) {
    auto* top = world_.modalHost().topContent();
    return top ? WidgetFinder::findByName(*top, name) : nullptr;
  }
  Gtk::Window& window() { return world_.window(); }
  std::size_t routes() { return world_.modalHost().depth(); }
  Gtk::Widget& panel() { return topPanelOf(world_.modalHost()); }
  using SnapshotManagerTest::cardOf;
  using SnapshotManagerTest::chartRequests;
  using SnapshotManagerTest::editorOpen;
  using SnapshotManagerTest::fieldText;
  using SnapshotManagerTest::storedRows;
  using SnapshotManagerTest::type;

  // Presses the control named `name` of the route on top the way the row's
  // control was pressed.
  bool pressInTopRoute(const std::string& name) {
    // Returns false if the control never appears, without pressing anything.
    if (!pumpUntil([&] { return inTopRoute(name) != nullptr; })) return false;
    // A sheet that has just opened may still be sliding up.
    pumpUntil([&] { return liesWithinWindow(*inTopRoute(name)); }, std::chrono::seconds(2));
    // The press goes the same way as the row's own press, so keyboard rows confirm by keyboard
    // too.
    const auto pressed = pressThroughX(window(), *inTopRoute(name), Press{.way = GetParam().by});
    EXPECT_TRUE(pressed);
    return pressed;
  }
};

// Named, not anonymous: the unity build puts the screens' tables in one unit.
namespace snapshot_editor_controls {

using Test = SnapshotEditorControlsTest;
using Row = ControlRow<Test>;

// Adapters that give the fixture steps the free-function shape the rows take.
void history(Test& t) { t.showHistory(); }
void newEditor(Test& t) { t.showNewEditor(); }

// The part of a card that speaks for it: the first widget under it with an
// accessible name.
Gtk::Widget* spokenPart(Gtk::Widget& widget) {
  if (!std::string(widget.get_accessible()->get_name()).empty()) return &widget;
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return nullptr;
  for (Gtk::Widget* child : container->get_children())
    if (Gtk::Widget* spoken = spokenPart(*child)) return spoken;
  return nullptr;
}

bool editorTitled(Test& t, const std::string& title) {
  return pumpUntil([&] {
    auto* shown = t.inTopRoute("snapshot_editor_title");
    return shown && WidgetFinder::labelText(*shown) == title;
  });
}

// Both sides are sorted, so the stored rows match in any order; months is taken by value so
// sorting does not touch the caller's list.
bool storedMonths(Test& t, std::vector<std::string> months) {
  return pumpUntil([&] {
    std::vector<std::string> stored;
    // Each stored row becomes "month source", such as "2026-11 manual".
    for (const auto& row : t.storedRows("xyz")) stored.push_back(row.month + " " + row.source);
    std::sort(stored.begin(), stored.end());
    std::sort(months.begin(), months.end());
    return stored == months;
  });
}

// The editor closed and this month is stored by hand as 4 units at 151.
bool savedThisMonth(Test& t) {
  // The editor must close first, then a row for 2026-12 must be stored by hand as 4 units at 151.
  return pumpUntil([&] { return !t.editorOpen(); }) && pumpUntil([&] {
           for (const auto& row : t.storedRows("xyz"))
             if (row.month == "2026-12" && row.source == "manual" && row.units == 4 && row.pricePerUnit == 151)
               return true;
           return false;
         });
}

Gtk::Widget& panelOf(Test& t) { return t.panel(); }

// Rows are joined into one list; each becomes one test case named by controlRowName.
const std::vector<Row> kSnapshotEditorControls = joined<Test>({
    dismissRows<Test>(
        "Value History", history, [](Test& t) -> Gtk::Widget& { return t.inManager("add_snapshot"); }, panelOf,
        [](Test& t) { return pumpUntil([&] { return t.routes() == 0; }); }),
    dismissRows<Test>(
        "Snapshot editor",
        [](Test& t) {
          t.showNewEditor();
          // A typed quantity that must not be saved when the editor is dismissed.
          t.type("quantity", "4");
        },
        [](Test& t) -> Gtk::Widget& { return dynamic_cast<LabeledTextField&>(t.inEditor("quantity")).entry(); }, panelOf,
        [](Test& t) {
          // Only the editor closes; the history stays as the one route and the stored rows are
          // unchanged.
          return pumpUntil([&] { return !t.editorOpen() && t.routes() == 1; }) &&
                 storedMonths(t, {"2026-11 manual", "2026-10 auto"});
        }),
    byPointerAndKeys(Row{.control = "Add Snapshot",
                         .prepare = history,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inManager("add_snapshot"); },
                         .effect = "opens the editor for a new snapshot",
                         .done = [](Test& t) { return editorTitled(t, "Add Snapshot"); }}),
    byPointerAndKeys(Row{.control = "Hand-entered month",
                         .prepare = history,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inCard("2026-11", "snapshot_open"); },
                         .effect = "opens the editor on that month's values",
                         .done = [](Test& t) {
                           // The editor shows the stored 10 units as "10.0".
                           return editorTitled(t, "Edit Snapshot") && t.fieldText("quantity") == "10.0";
                         }}),
    {Row{.control = "Derived month",
         .prepare = history,
         .find = [](Test& t) -> Gtk::Widget& {
           // A derived month's card has no named control, so its first accessibly named widget is
           // pressed; throwing fails the row when none exists.
           Gtk::Widget* spoken = spokenPart(t.cardOf("2026-10"));
           if (!spoken) throw std::runtime_error("the derived month's card speaks no name");
           return *spoken;
         },
         .effect = "reacts to nothing",
         .done = [](Test& t) { return settleInput(t.window()) && t.routes() == 1; }}},
    byPointerAndKeys(Row{.control = "Delete Snapshot then Delete",
                         .prepare = history,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inCard("2026-11", "snapshot_delete"); },
                         .effect = "asks first; \"Delete\" removes the hand-entered month",
                         .done = [](Test& t) {
                           // Pressing Delete in the confirmation must remove the row with id "man"
                           // and nothing else is checked.
                           return t.pressInTopRoute("confirmation_delete") &&
                                  pumpUntil([&] {
                                    for (const auto& row : t.storedRows("xyz"))
                                      if (row.id == "man") return false;
                                    return true;
                                  });
                         }}),
    byPointerAndKeys(Row{.control = "Delete Snapshot then Cancel",
                         .prepare = history,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inCard("2026-11", "snapshot_delete"); },
                         .effect = "asks first; \"Cancel\" keeps every row",
                         .done = [](Test& t) {
                           // Cancel closes the confirmation only, leaving both rows stored.
                           return t.pressInTopRoute("confirmation_cancel") && pumpUntil([&] { return t.routes() == 1; }) &&
                                  storedMonths(t, {"2026-11 manual", "2026-10 auto"});
                         }}),
    byPointerAndKeys(Row{.control = "Month",
                         .prepare = newEditor,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inEditor("month_row"); },
                         .effect = "opens the date picker; \"OK\" fetches the picked day's price",
                         .done = [](Test& t) {
                           // Accepting the picked day fetches its price, 150 from the served
                           // close, into the still open editor.
                           return t.pressInTopRoute("date_picker_ok") &&
                                  pumpUntil([&] { return t.editorOpen() && t.fieldText("price") == "150.00"; });
                         }}),
    byPointerAndKeys(
        Row{.control = "Quantity",
            .prepare =
                [](Test& t) {
                  t.showNewEditor();
                  // A price of 2.5 set first, so typing 3 units gives a total of 7.50.
                  t.type("price", "2.5");
                },
            .find = [](Test& t) -> Gtk::Widget& {
              return dynamic_cast<LabeledTextField&>(t.inEditor("quantity")).entry();
            },
            .effect = "takes the keyboard; typed units give the total",
            .done =
                [](Test& t) {
                  // Typed through the X server, so the entry must hold the keyboard focus after
                  // the press.
                  typeThroughX(t.window(), "3");
                  return pumpUntil([&] { return t.fieldText("quantity") == "3" && t.fieldText("total") == "7.50"; });
                }},
        GDK_KEY_End),
    byPointerAndKeys(Row{.control = "Fetch historical price",
                         .prepare = newEditor,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inEditor("fetch_price"); },
                         .effect = "fills the price of the editor's day",
                         .done = [](Test& t) { return pumpUntil([&] { return t.fieldText("price") == "150.00"; }); }}),
    byPointerAndKeys(Row{.control = "Cancel",
                         .prepare = newEditor,
                         .find = [](Test& t) -> Gtk::Widget& { return t.inEditor("snapshot_cancel"); },
                         .effect = "closes the editor and writes nothing",
                         .done = [](Test& t) {
                           return pumpUntil([&] { return !t.editorOpen() && t.routes() == 1; }) &&
                                  storedMonths(t, {"2026-11 manual", "2026-10 auto"});
                         }}),
    {Row{.control = "Enter in Quantity",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Return,
         .prepare =
             [](Test& t) {
               t.showNewEditor();
               // The same values as the Save row, so both rows share savedThisMonth as their
               // check.
               t.type("quantity", "4");
               t.type("price", "151");
             },
         .find = [](Test& t) -> Gtk::Widget& {
           return dynamic_cast<LabeledTextField&>(t.inEditor("quantity")).entry();
         },
         .effect = "saves as \"Save\" does",
         .done = savedThisMonth}},
    byPointerAndKeys(Row{.control = "Save",
                         .prepare =
                             [](Test& t) {
                               // Quantity 4 and price 151 must both be stored as typed.
                               t.showNewEditor();
                               t.type("quantity", "4");
                               t.type("price", "151");
                             },
                         .find = [](Test& t) -> Gtk::Widget& { return t.inEditor("snapshot_save"); },
                         .effect = "stores this month by hand and closes the editor",
                         .done = savedThisMonth}),
});

}  // namespace snapshot_editor_controls

// Every control of the value history and its editor, pressed through the X
// server by pointer and by keyboard.
TEST_P(SnapshotEditorControlsTest, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// Each row of the table becomes one case of AnswersRealInput.
INSTANTIATE_TEST_SUITE_P(SnapshotEditor, SnapshotEditorControlsTest,
                         ::testing::ValuesIn(snapshot_editor_controls::kSnapshotEditorControls),
                         controlRowName<SnapshotEditorControlsTest>);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Month_row comes last, after Save, in the editor's Tab order.
TEST_F(SnapshotEditorControlsTest, TabWalksTheEditorInReadingOrder) {
  showNewEditor();
  EXPECT_TRUE(tabWalksInOrder(window(), editor(),
                              {"quantity", "price", "fetch_price", "total", "snapshot_cancel", "snapshot_save", "month_row"}));
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// The value history opens on its add button; Tab walks on to the one
// hand-entered month and its bin (a derived month is no stop), and wraps.
TEST_F(SnapshotEditorControlsTest, TabWalksTheValueHistoryInReadingOrder) {
  // The derived month has no stop, so Tab passes from the hand-entered month's open and delete
  // controls back to add_snapshot.
  showHistory();
  EXPECT_TRUE(tabWalksInOrder(window(), manager(), {"add_snapshot", "snapshot_open", "snapshot_delete"}));
}

}  // namespace vandrelle::testkit
