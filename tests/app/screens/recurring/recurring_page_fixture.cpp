/*
 * Mounts a RecurringScreen in the shared screen world and drives it by widget name, as a user
 * would: buttons, sheet fields, card menus and the date picker. It then reads back what the
 * database service stored. Each move activates a widget, then pumps the main loop until the modal
 * host's depth or the card count shows the effect, so callers get a settled screen. Helpers that
 * open something record the modal depth first, because the new sheet or picker is recognised as a
 * rise above that value. Stored reads, seeding and the insert-refusing trigger go straight to
 * DatabaseService and wait for its answer.
 */
#include "tests/app/screens/recurring/recurring_page_fixture.h"

#include <gtkmm/comboboxtext.h>

#include "app/services/ledger/database_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/drop_down_choice.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

RecurringScreen& RecurringPageTest::showPage(int width) {
  // Gtk::manage lets the container the page is added to own it; page_ is only a pointer kept for
  // later lookups.
  page_ = Gtk::manage(new RecurringScreen(world_.context()));
  world_.show(*page_, width);
  return *page_;
}

RecurringSheetPanel& RecurringPageTest::openNew() {
  // Depth is read before the press so the wait below can tell the new sheet apart from any modal
  // already up.
  const auto before = world_.modalHost().depth();
  EXPECT_TRUE(WidgetFinder::activate(*page_, "recurring_add_button"));
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > before; }));
  // The reference dynamic_cast throws std::bad_cast if the widget named recurring_sheet is not a
  // RecurringSheetPanel.
  auto& sheet = dynamic_cast<RecurringSheetPanel&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "recurring_sheet"));
  // The sheet is returned only after the modal host reports it up, so tests do not act on a sheet
  // still being presented.
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  return sheet;
}

RecurringSheetPanel& RecurringPageTest::openEdit(const std::string& description) {
  const auto before = world_.modalHost().depth();
  // Goes through the card's menu rather than calling the page, so the same route a click takes is
  // exercised.
  chooseInMenu(description, "Edit");
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > before; }));
  auto& sheet = dynamic_cast<RecurringSheetPanel&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "recurring_sheet"));
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  return sheet;
}

void RecurringPageTest::pressAddAndSettle() {
  EXPECT_TRUE(WidgetFinder::activate(*page_, "recurring_add_button"));
  // The store answers in order: the first round trip lets the accounts'
  // answer start the holdings' load, the second lets that one answer.
  pumpWait(DatabaseService::getAccounts());
  pumpWait(DatabaseService::getAccounts());
  // Drains whatever the two answers scheduled; no sheet is waited for, which suits tests where
  // none should open.
  EXPECT_TRUE(pumpPending());
}

void RecurringPageTest::type(RecurringSheetPanel& sheet, const std::string& description, const std::string& amount) {
  // Text is set directly rather than typed key by key; both fields are looked up by name inside
  // the given sheet.
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "description")).setText(description);
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "amount")).setText(amount);
}

void RecurringPageTest::choose(Gtk::Widget& root, const std::string& field, const std::string& entry) {
  chooseEntry(root, field, entry);
}

void RecurringPageTest::pickFirstDate(RecurringSheetPanel& sheet, LocalDateTime day) {
  const auto before = world_.modalHost().depth();
  ASSERT_TRUE(WidgetFinder::activate(sheet, "first_date_row"));
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > before; }));
  auto& picker = dynamic_cast<DatePickerDialog&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "date_picker"));
  // The picker works in whole days, so the time of day is floored away before the day is shown.
  picker.showDay(std::chrono::floor<std::chrono::days>(day));
  ASSERT_TRUE(WidgetFinder::activate(picker, "date_picker_ok"));
  // Depth back at its earlier value means the picker has closed and the sheet is on top again.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == before; }));
  ASSERT_TRUE(pumpPending());
}

void RecurringPageTest::save(RecurringSheetPanel& sheet) {
  ASSERT_TRUE(WidgetFinder::activate(sheet, "save_button"));
  // Until the sheet has closed or its save has ended: a refused press never starts one.
  ASSERT_TRUE(pumpUntil([&] { return !sheetOpen() || !sheet.saving(); }));
  ASSERT_TRUE(pumpPending());
}

bool RecurringPageTest::waitUntilClosed() {
  // Closed means no modal at all, since sheetOpen counts any depth above zero.
  return pumpUntil([&] { return !sheetOpen(); });
}

bool RecurringPageTest::waitForCards(std::size_t count) {
  // Cards are re-counted on every pump, so this waits until the list has reloaded to exactly that
  // size.
  return pumpUntil([&] { return WidgetFinder::findAllByName(*page_, "series_card").size() == count; });
}

RecurringSeriesCard& RecurringPageTest::card(const std::string& description) {
  // With repeated descriptions, the first card in page order wins; a miss throws so the test stops
  // there.
  for (Gtk::Widget* widget : WidgetFinder::findAllByName(*page_, "series_card")) {
    auto& found = dynamic_cast<RecurringSeriesCard&>(*widget);
    if (found.series().description() == description) return found;
  }
  throw std::runtime_error("no card for " + description);
}

Gtk::MenuItem& RecurringPageTest::menuItem(RecurringSeriesCard& card, const std::string& label) {
  // Menu entries are named series_menu_ plus their label, e.g. series_menu_Pause.
  auto* item = WidgetFinder::findByName(card.menu(), "series_menu_" + label);
  if (!item) throw std::runtime_error("no menu entry " + label);
  return dynamic_cast<Gtk::MenuItem&>(*item);
}

std::vector<std::string> RecurringPageTest::menuLabels(const std::string& description) {
  auto& found = card(description);
  // The menu is opened as a click would open it and popped down again before the labels are
  // returned.
  found.openMenu();
  std::vector<std::string> labels;
  for (Gtk::Widget* item : found.menu().get_children())
    labels.push_back(dynamic_cast<Gtk::MenuItem&>(*item).get_label());
  found.menu().popdown();
  return labels;
}

void RecurringPageTest::chooseInMenu(const std::string& description, const std::string& label) {
  auto& found = card(description);
  found.openMenu();
  Gtk::MenuItem& item = menuItem(found, label);
  // Closing the menu before activating the item leaves only what the entry itself opens on screen.
  found.menu().popdown();
  item.activate();
  ASSERT_TRUE(pumpPending());
}

std::vector<RecurringTransaction> RecurringPageTest::storedSeries() {
  return pumpWait(DatabaseService::getRecurringTransactions());
}

std::vector<Transaction> RecurringPageTest::storedTransactions() {
  return pumpWait(DatabaseService::getTransactions());
}

void RecurringPageTest::seedSeries(const RecurringTransaction& series) {
  // Processing right after the insert generates whatever is already due, so a seeded series starts
  // with its rows in place, as the tests count them.
  pumpWait(DatabaseService::insertRecurringTransaction(series));
  pumpWait(DatabaseService::processRecurringTransactions());
}

RecurringTransaction RecurringPageTest::series(const std::string& id, const std::string& description,
                                               LocalDateTime first, bool active) {
  // Every fixture series is a monthly EUR expense of 25 on account a, which a card shows as
  // -€25.00.
  return RecurringTransaction({.id = id, .accountId = "a", .amount = 25, .description = description,
                               .category = "Subscriptions", .isIncome = false, .currency = "EUR",
                               .frequency = "monthly", .nextDate = first, .isActive = active});
}

void RecurringPageTest::refuseTransactions() {
  pumpWait(DatabaseService::database().run([](SqlSession& session) {
    // The trigger aborts every insert into transactions with an SQL error, while the series table
    // stays writable.
    session.execute("CREATE TRIGGER refuse_rows BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'row refused'); END");
  }));
}

void RecurringPageTest::acceptTransactions() {
  // Drops the trigger by name; without a prior refuseTransactions, the statement has no trigger to
  // drop.
  pumpWait(DatabaseService::database().run([](SqlSession& session) { session.execute("DROP TRIGGER refuse_rows"); }));
}

}  // namespace vandrelle::testkit
