/*
 * Drives the net-worth screen inside the shared screen world the way a person would: it presses
 * widgets found by name, pumps the GTK main loop until the expected modal depth, tile count or
 * save state shows up, and reads the store back by waiting on DatabaseService futures. showPage
 * has to run first, because every other member works on page_. openSheet returns the panel that
 * fill and create then act on. tiles, waitForTiles and tileOf search the widget tree again on each
 * call, so they see tiles that were rebuilt after a store change.
 */
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"

#include <gtkmm/comboboxtext.h>

#include "app/services/ledger/database_service.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// Picks a drop-down entry by its shown text, not by its index. The named widget must be a
// ComboBoxText whose parent is a LabeledDropDown; a reference dynamic_cast throws std::bad_cast
// otherwise. If the same text appears twice, the first match wins. If there is no match, a
// non-fatal gtest failure is recorded and the selection is left as it was.
void chooseShown(Gtk::Widget& root, const std::string& field, const std::string& entry) {
  auto& combo = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(root, field));
  auto& dropDown = dynamic_cast<LabeledDropDown&>(*combo.get_parent());
  const auto entries = dropDown.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == entry) return dropDown.choose(i);
  ADD_FAILURE() << field << " has no entry " << entry;
}

}  // namespace

// Each call builds a new screen and points page_ at it. Gtk::manage leaves the widget's lifetime
// to the container that world_.show puts it in, so page_ never owns it.
NetWorthScreen& NetWorthPageTest::showPage(int width) {
  page_ = Gtk::manage(new NetWorthScreen(world_.context()));
  world_.show(*page_, width);
  return *page_;
}

// The pill is found by index suffix; for example, tab 1 is "net_worth_tabs_1". A failed ASSERT
// returns only from this helper, so callers carry on after the recorded failure.
void NetWorthPageTest::selectTab(int tab) {
  ASSERT_TRUE(WidgetFinder::activate(*page_, "net_worth_tabs_" + std::to_string(tab)));
  ASSERT_EQ(tab, page_->selectedTab());
  ASSERT_TRUE(pumpPending());
}

AddAccountPanel& NetWorthPageTest::openSheet() {
  // Taking the depth before the press means the wait notices a new modal even when one is already
  // open.
  const auto before = world_.modalHost().depth();
  EXPECT_TRUE(WidgetFinder::activate(*page_, "floating_add_button"));
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > before; }));
  auto& sheet =
      dynamic_cast<AddAccountPanel&>(WidgetFinder::requireByName(*world_.modalHost().topContent(), "add_account"));
  // EXPECT is used here rather than ASSERT because gtest's ASSERT macros cannot return from a
  // function that returns a reference.
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  return sheet;
}

void NetWorthPageTest::fill(AddAccountPanel& sheet, const std::string& name, const std::string& institution,
                            const std::string& typeText, const std::string& currency) {
  // This is static and searches only the sheet, so it does not depend on page_.
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "account_name")).setText(name);
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "account_institution")).setText(institution);
  chooseShown(sheet, "account_type", typeText);
  chooseShown(sheet, "account_currency", currency);
}

void NetWorthPageTest::create(AddAccountPanel& sheet) {
  ASSERT_TRUE(WidgetFinder::activate(sheet, "create_account"));
  // The wait ends on success (the sheet closed) or on failure (the write ended with the sheet
  // still up). The sheetOpen test comes first, so saving() is not called once the sheet is gone.
  ASSERT_TRUE(pumpUntil([&] { return !sheetOpen() || !sheet.saving(); }));
  // Drains what is still queued so the tiles and providers that follow the write have run before
  // the caller checks them.
  ASSERT_TRUE(pumpPending());
}

// The pointers are valid only until the list is rebuilt, so callers should not keep them across
// pumps.
std::vector<AccountTile*> NetWorthPageTest::tiles() {
  std::vector<AccountTile*> found;
  for (Gtk::Widget* widget : WidgetFinder::findAllByName(*page_, "account_tile"))
    found.push_back(&dynamic_cast<AccountTile&>(*widget));
  return found;
}

bool NetWorthPageTest::waitForTiles(std::size_t count) {
  // Waits for an exact count; a list that grows past `count` keeps the wait going until pumpUntil
  // gives up.
  return pumpUntil([&] { return tiles().size() == count; });
}

AccountTile& NetWorthPageTest::tileOf(const std::string& accountId) {
  for (AccountTile* tile : tiles())
    if (tile->accountId() == accountId) return *tile;
  // Throws rather than recording a gtest failure, so a missing tile ends the test with an
  // exception.
  throw std::runtime_error("no tile for " + accountId);
}

Gtk::Widget& NetWorthPageTest::askToDelete(const std::string& accountId) {
  EXPECT_TRUE(WidgetFinder::activate(tileOf(accountId), "account_delete"));
  // Waits for a depth of exactly 1, so this expects no other modal to be open when the delete is
  // pressed.
  EXPECT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == 1; }));
  return WidgetFinder::requireByName(*world_.modalHost().topContent(), "confirmation_dialog");
}

std::vector<Account> NetWorthPageTest::storedAccounts() { return pumpWait(DatabaseService::getAccounts()); }

std::int64_t NetWorthPageTest::countRows(const std::string& sql) {
  // The query must name its column "count", as in "SELECT COUNT(*) AS count FROM ...", because the
  // row is read by that name.
  return pumpWait(DatabaseService::database().run(
      [sql](SqlSession& session) { return session.queryOne(sql)->integer("count"); }));
}

void NetWorthPageTest::execute(const std::string& sql) {
  pumpWait(DatabaseService::database().run([sql](SqlSession& session) { session.execute(sql); }));
}

// Queues a job that blocks on the shared future, so every job queued after it on the worker waits
// too. The caller must set the returned promise, or the worker stays blocked.
std::promise<void> NetWorthPageTest::holdTheStore() {
  std::promise<void> release;
  DatabaseService::database().run([held = release.get_future().share()](SqlSession&) { held.wait(); });
  return release;
}

}  // namespace vandrelle::testkit
