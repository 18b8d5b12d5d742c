/*
 * Presses every control of the add and edit transaction sheets through real input, with one
 * parameterised test per table row, and checks that Tab walks each sheet in reading order. The
 * fixture opens either sheet with known accounts and remembers its panel and form. It looks
 * widgets up by name in that panel or in whichever route is on top of the modal host. Each row
 * names a control, a prepare step that opens a sheet, a finder for the widget to press, and a done
 * check. The done check pumps the main loop until the form's draft, the stored transactions or the
 * route depth show the expected effect. Builders such as dropDownRow, textFieldRow and
 * byPointerAndKeys return the rows for one control, and joined merges them into the single table
 * the suite is instantiated with.
 */
#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "app/screens/transactions/add_transaction_sheet.h"
#include "app/screens/transactions/edit_transaction_sheet.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/control_table.h"
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

class TransactionSheetsControlsTest
    : public TransactionSheetTest,
      public ::testing::WithParamInterface<ControlRow<TransactionSheetsControlsTest>> {
 public:
  // A checking and a savings account, and a card holding a loan, so that
  // every field of the add sheet has a choice.
  void openAddSheet() {
    // The card is seeded but not handed to the sheet, so the account drop-down lists only the two
    // accounts below, while the card's loan holding is still stored for the debt choice.
    world_.seedAccount(Account({.id = "credit", .name = "Card", .type = "line_of_credit"}));
    world_.seedHolding(InvestmentHolding({.id = "loan", .accountId = "credit", .name = "Car loan",
                                          .assetClass = "loan", .units = 1, .price = 1000, .currency = "EUR"}));
    panel_ = openAdd({Account({.id = "a", .name = "Everyday", .type = "checking"}),
                      Account({.id = "b", .name = "Rainy day", .type = "savings", .currency = "USD"})});
    ASSERT_NE(nullptr, panel_) << "the add sheet opens";
    // panel_ is kept as a plain widget so the edit sheet can share it, and the form is reached
    // through a cast back to the add panel.
    form_ = &dynamic_cast<AddTransactionPanel&>(*panel_).form();
  }
  // The edit sheet of a stored expense, at the program's default window size.
  void openEditSheet() {
    world_.show(*Gtk::manage(new Gtk::Box()), 1280, 720);
    const Account account = Account({.id = "a", .name = "Everyday", .type = "checking"});
    world_.seedAccount(account);
    // One stored transaction, id "t" on account "a"; the account is seeded just above, so it
    // exists before the row that points at it.
    world_.seedTransactions({ScreenWorld::transaction("t", "a", 12.5, false)});
    // The sheet is opened on the row read back from the store rather than on a literal, so it
    // carries the fields exactly as stored.
    auto& panel = openEdit({account}, stored().front());
    panel_ = &panel;
    form_ = &panel.form();
  }
  void chooseInForm(const std::string& field, const std::string& entry) { chooseEntry(*panel_, field, entry); }
  void typeInForm(const std::string& description, const std::string& amount) {
    type(*form_, description, amount);
  }

  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(*panel_, name); }
  Gtk::Widget* inTopRoute(const std::string& name) {
    auto* top = world_.modalHost().topContent();
    // Null when no route is on top, so callers can poll for a route that has not opened yet.
    return top ? WidgetFinder::findByName(*top, name) : nullptr;
  }
  LabeledDropDown& dropDown(const std::string& field) {
    // The field's name sits on the inner control, so its parent is the LabeledDropDown; the
    // reference cast throws if that layout changes.
    return dynamic_cast<LabeledDropDown&>(*named(field).get_parent());
  }
  TransactionForm& form() { return *form_; }
  Gtk::Window& window() { return world_.window(); }
  std::size_t routes() { return world_.modalHost().depth(); }
  Gtk::Widget& panel() { return topPanelOf(world_.modalHost()); }
  using TransactionSheetTest::sheetOpen;
  using TransactionSheetTest::stored;

  // Presses the control named `name` of the route on top the way the row's
  // control was pressed.
  bool pressInTopRoute(const std::string& name) {
    // Gives up with false when the control never shows up in the top route.
    if (!pumpUntil([&] { return inTopRoute(name) != nullptr; })) return false;
    // A sheet that has just opened may still be sliding up.
    pumpUntil([&] { return liesWithinWindow(*inTopRoute(name)); }, std::chrono::seconds(2));
    // GetParam().by presses the second control the same way, pointer or keyboard, as the row's own
    // control.
    const auto pressed = pressThroughX(window(), *inTopRoute(name), Press{.way = GetParam().by});
    EXPECT_TRUE(pressed);
    return pressed;
  }

 private:
  Gtk::Widget* panel_ = nullptr;
  TransactionForm* form_ = nullptr;
};

// Named, not anonymous: the unity build puts the screens' tables in one unit.
namespace transaction_sheets_controls {

using Row = ControlRow<TransactionSheetsControlsTest>;
using Test = TransactionSheetsControlsTest;

// Plain functions, so they fit the function-pointer prepare parameter of dropDownRow.
void addSheet(Test& t) { t.openAddSheet(); }
void editSheet(Test& t) { t.openEditSheet(); }

Row::Find namedIn(std::string name) {
  // The name is captured by value because the returned finder outlives the argument.
  return [name](Test& t) -> Gtk::Widget& { return t.named(name); };
}

std::vector<Row> dropDownRow(const std::string& control, void (*prepare)(Test&), const std::string& field,
                             const std::string& entry, std::function<bool(Test&)> after) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = prepare,
      .find = namedIn(field),
      .effect = "opens its menu; the entry picked is shown and taken by the form",
      .done = [field, entry, after](Test& t) {
        // Only a pointer press gets a menu name, e.g. field "account" gives
        // "transaction_account_menu"; the keyboard variant passes an empty name.
        return dropDownPicks(t.window(), t.dropDown(field), entry, t.GetParam().by,
                             t.GetParam().by == PressBy::pointer ? "transaction_" + field + "_menu" : "") &&
               pumpUntil([&] { return after(t); });
      }});
}

// A text field: the press puts the keyboard in it, and typed keys land there.
std::vector<Row> textFieldRow(const std::string& control, const std::string& field, const std::string& typed) {
  return byPointerAndKeys(Row{
      .control = control,
      .prepare = addSheet,
      .find = [field](Test& t) -> Gtk::Widget& {
        // The finder returns the inner entry, so the press lands on the editable part of the
        // field.
        return dynamic_cast<LabeledTextField&>(t.named(field)).entry();
      },
      .effect = "takes the keyboard; typed text lands in it",
      .done = [field, typed](Test& t) {
        auto& entry = dynamic_cast<LabeledTextField&>(t.named(field)).entry();
        // Typing before the entry has focus would send the keys somewhere else, so the row fails
        // here first.
        if (!pumpUntil([&] { return entry.has_focus(); })) return false;
        typeThroughX(t.window(), typed);
        return pumpUntil([&] { return entry.get_text() == typed; });
      }},
      GDK_KEY_End);
}

// The closed sheet and the single matching row are checked in one poll, so a second stored row or
// a sheet left open both fail.
bool storedOnly(Test& t, const std::string& description) {
  return pumpUntil([&] {
    const auto rows = t.stored();
    return !t.sheetOpen() && rows.size() == 1 && rows.front().description() == description;
  });
}

Gtk::Widget& descriptionEntry(Test& t) { return dynamic_cast<LabeledTextField&>(t.named("description")).entry(); }
Gtk::Widget& panelOf(Test& t) { return t.panel(); }

// One table for every control; each entry is a list of rows, and joined concatenates them in
// order.
const std::vector<Row> kTransactionSheetControls = joined<Test>({
    dismissRows<Test>("Add sheet",
                      [](Test& t) {
                        t.openAddSheet();
                        t.typeInForm("Lunch", "12.50");
                      },
                      descriptionEntry, panelOf,
                      [](Test& t) { return pumpUntil([&] { return !t.sheetOpen(); }) && t.stored().empty(); }),
    dismissRows<Test>("Edit sheet",
                      [](Test& t) {
                        t.openEditSheet();
                        t.typeInForm("Dinner", "30");
                      },
                      descriptionEntry, panelOf,
                      [](Test& t) {
                        // Dismissing the edit sheet must leave the stored description as it was,
                        // not the typed "Dinner".
                        return pumpUntil([&] { return !t.sheetOpen(); }) &&
                               t.stored().front().description() != "Dinner";
                      }),
    {Row{.control = "Income",
         .prepare = addSheet,
         .find = namedIn("kind_1"),
         .effect = "makes the transaction an income",
         .done = [](Test& t) { return pumpUntil([&] { return t.form().draft().isIncome; }); }},
     // The kind is one Tab stop, its selected segment; Right selects the next.
     Row{.control = "Income",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Right,
         .prepare = addSheet,
         .find = namedIn("kind_0"),
         .effect = "Right from \"Expense\" makes the transaction an income",
         .done = [](Test& t) { return pumpUntil([&] { return t.form().draft().isIncome; }); }}},
    textFieldRow("Description", "description", "Lunch"),
    textFieldRow("Amount", "amount", "12.50"),
    byPointerAndKeys(Row{
        .control = "Currency field",
        .prepare = addSheet,
        .find = namedIn("currency_field"),
        .effect = "opens the currency picker; a picked currency becomes the sheet's",
        .done =
            [](Test& t) {
              // routes() back to 1 means the currency picker has closed and only the sheet is
              // left.
              return t.pressInTopRoute("currency_row_GBP") &&
                     pumpUntil([&] { return t.routes() == 1 && t.form().draft().currency == "GBP"; });
            }}),
    byPointerAndKeys(Row{
        .control = "Date row",
        .prepare = addSheet,
        .find = namedIn("date_row"),
        .effect = "opens the date picker; \"OK\" sets the day at midnight",
        .done =
            [](Test& t) {
              return t.pressInTopRoute("date_picker_ok") && pumpUntil([&] {
                       const auto& date = t.form().draft().date;
                       // A date equals its floor to whole days only when its time part is zero;
                       // e.g. a time of 14:30 floors to 00:00 and the check keeps failing.
                       return t.routes() == 1 && date == LocalDateTime(std::chrono::floor<std::chrono::days>(date));
                     });
            }}),
    {Row{.control = "Date picker Left then Enter",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Left,
         .prepare =
             [](Test& t) {
               t.openAddSheet();
               // The picker is opened through the widget finder, not real input, so only Left and
               // Enter in this row go through the X server.
               ASSERT_TRUE(WidgetFinder::activate(t.named("date_row")));
               ASSERT_TRUE(pumpUntil([&] { return t.inTopRoute("date_picker_calendar") != nullptr; }));
             },
         .find = [](Test& t) -> Gtk::Widget& { return *t.inTopRoute("date_picker_calendar"); },
         .effect = "Left moves to the day before; Enter takes it",
         .done =
             [](Test& t) {
               auto* picker = dynamic_cast<DatePickerDialog*>(t.inTopRoute("date_picker"));
               // The expected day is fixed, so this row passes only while the picker opens on the
               // day after it.
               const std::chrono::local_days before{std::chrono::year(2026) / 12 / 13};
               if (!picker) return false;
               if (!pumpUntil([&] { return picker->shownDay() == before; })) {
                 ADD_FAILURE() << "Left leaves the calendar's selection on its day";
                 return false;
               }
               // Enter is sent only once the selection has moved, and routes() at 1 then shows
               // that the picker has closed.
               pressKeyThroughX(t.window(), GDK_KEY_Return);
               return pumpUntil([&] { return t.routes() == 1 && t.form().draft().date == LocalDateTime(before); });
             }}},
    dropDownRow("Account", addSheet, "account", "Rainy day",
                [](Test& t) { return t.form().draft().accountId == std::optional<std::string>("b"); }),
    dropDownRow("Category", addSheet, "category", "Transfers", [](Test& t) {
      // Choosing Transfers must also bring the receiving account field into the top route.
      return t.form().draft().category == "Transfers" && t.inTopRoute("receiving_account") != nullptr;
    }),
    dropDownRow(
        "Receiving Account",
        [](Test& t) {
          t.openAddSheet();
          // The category is set directly, not through input, so only the receiving account pick is
          // pressed for real.
          t.chooseInForm("category", "Transfers");
        },
        "receiving_account", "Rainy day", [](Test& t) { return t.dropDown("receiving_account").shownPosition() == 0u; }),
    dropDownRow(
        "Select Debt",
        [](Test& t) {
          t.openAddSheet();
          t.chooseInForm("category", "Debt Repayment");
          // The debt field appears only after the category changes, and a press through the X
          // server needs it mapped first.
          ASSERT_TRUE(pumpUntil([&] { return t.inTopRoute("debt_choice") && t.inTopRoute("debt_choice")->get_mapped(); }));
        },
        "debt_choice", "Car loan", [](Test& t) { return t.form().draft().debtId == std::optional<std::string>("loan"); }),
    {Row{.control = "Account Down",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Down,
         .prepare = addSheet,
         .find = namedIn("account"),
         .effect = "on the closed drop-down, picks the next account",
         .done = [](Test& t) {
           // The sheet starts on account "a", so Down on the closed drop-down is expected to move
           // to "b".
           return pumpUntil([&] { return t.form().draft().accountId == std::optional<std::string>("b"); });
         }},
     Row{.control = "Currency picker Down",
         .by = PressBy::keyboard,
         .key = GDK_KEY_Down,
         .prepare =
             [](Test& t) {
               t.openAddSheet();
               ASSERT_TRUE(WidgetFinder::activate(t.named("currency_field")));
               // The picker's rows are built after it opens, so the test waits for the USD row
               // before pressing it.
               ASSERT_TRUE(pumpUntil([&] { return t.inTopRoute("currency_row_USD") != nullptr; }));
             },
         .find = [](Test& t) -> Gtk::Widget& { return *t.inTopRoute("currency_row_USD"); },
         .effect = "moves the focus to the next currency of the list",
         .done = [](Test& t) {
           return pumpUntil([&] {
             Gtk::Widget* focus = t.window().get_focus();
             // Any currency row other than USD passes, so the check does not depend on the order
             // of the currency list.
             return focus && focus->get_name().raw().starts_with("currency_row_") &&
                    focus->get_name() != "currency_row_USD";
           });
         }}},
    byPointerAndKeys(Row{
        .control = "Add",
        .prepare =
            [](Test& t) {
              t.openAddSheet();
              t.typeInForm("Lunch", "12.50");
            },
        .find = namedIn("add_button"),
        .effect = "stores the transaction and closes the sheet",
        .done = [](Test& t) { return storedOnly(t, "Lunch"); }}),
    byPointerAndKeys(Row{
        .control = "Save Changes",
        .prepare =
            [](Test& t) {
              t.openEditSheet();
              t.typeInForm("Dinner", "30");
            },
        .find = namedIn("save_button"),
        .effect = "stores the changes and closes the sheet",
        .done = [](Test& t) { return storedOnly(t, "Dinner"); }}),
    byPointerAndKeys(Row{
        .control = "Delete Transaction then Delete",
        .prepare = editSheet,
        .find = namedIn("delete_button"),
        .effect = "asks first; \"Delete\" removes the transaction",
        .done =
            [](Test& t) {
              // The confirmation is a route above the sheet, and pressing Delete must close both
              // and leave the store empty.
              return t.pressInTopRoute("confirmation_delete") &&
                     pumpUntil([&] { return !t.sheetOpen() && t.stored().empty(); });
            }}),
    byPointerAndKeys(Row{
        .control = "Delete Transaction then Cancel",
        .prepare = editSheet,
        .find = namedIn("delete_button"),
        .effect = "asks first; \"Cancel\" keeps the transaction and the sheet",
        .done =
            [](Test& t) {
              // routes() at 1 means the confirmation is gone but the sheet stayed open; the store
              // is read once after that.
              return t.pressInTopRoute("confirmation_cancel") &&
                     pumpUntil([&] { return t.routes() == 1; }) && t.stored().size() == 1;
            }}),
});

}  // namespace transaction_sheets_controls

// Every control of the add and edit transaction sheets, pressed through the
// X server by pointer and by keyboard.
TEST_P(TransactionSheetsControlsTest, AnswersRealInput) { runControlRow(*this, window(), GetParam()); }

// controlRowName gives each instance its own test name.
INSTANTIATE_TEST_SUITE_P(TransactionSheets, TransactionSheetsControlsTest,
                         ::testing::ValuesIn(transaction_sheets_controls::kTransactionSheetControls),
                         controlRowName<TransactionSheetsControlsTest>);

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// Tab walks each sheet's controls in reading order from the field it opens
// on, wraps inside the sheet, and Shift+Tab walks back.
TEST_F(TransactionSheetsControlsTest, TabWalksEachSheetInReadingOrder) {
  openAddSheet();
  // Tab starts at the description field and wraps back to the kind segment after the last button.
  EXPECT_TRUE(tabWalksInOrder(window(), *world_.modalHost().topContent(),
                              {"description", "amount", "currency_field", "date_row", "account", "category",
                               "add_button", "kind_0"}))
      << "the add sheet";
  std::vector<Gtk::Widget*> placed;
  // The on-screen order begins with the kind segment, unlike the Tab order, which begins at the
  // description.
  for (const char* name :
       {"kind_0", "description", "amount", "currency_field", "date_row", "account", "category", "add_button"})
    placed.push_back(&named(name));
  EXPECT_TRUE(standInReadingOrder(window(), placed)) << "the add sheet's fields on screen";
  // Every route is closed so the edit sheet opens as the only route.
  closeAll();
  // Account "a" was already seeded by openAddSheet, so only the transaction is seeded here.
  world_.seedTransactions({ScreenWorld::transaction("t", "a", 12.5, false)});
  openEdit({Account({.id = "a", .name = "Everyday", .type = "checking"})}, stored().front());
  EXPECT_TRUE(tabWalksInOrder(window(), *world_.modalHost().topContent(),
                              {"description", "amount", "currency_field", "date_row", "account", "category",
                               "save_button", "delete_button", "kind_0"}))
      << "the edit sheet";
}

}  // namespace vandrelle::testkit
