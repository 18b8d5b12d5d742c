/*
 * Implements the account page fixture: it shows the page with a chosen account, waits for it to
 * load, finds its widgets by name, drives its floating button and confirmation dialog, and reads
 * back what the ledger stored. Each wait pumps the main loop until a condition holds, and the
 * stored reads block through pumpWait on the database service. The static factories build the
 * accounts and holdings that tests seed.
 */
#include "tests/app/screens/accounts/account_page_fixture.h"

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

AccountDetailScreen& AccountPageTest::showPage(const std::optional<std::string>& selected, int width, int height) {
  // The selection goes into the provider before the screen is built, so the screen sees it from
  // the start. page_ is replaced on each call, and Gtk::manage leaves the widget's lifetime to the
  // container it is added to.
  selectedAccountIdProvider.notifierIn(world_.container()).setState(selected);
  page_ = Gtk::manage(new AccountDetailScreen(world_.context()));
  world_.show(*page_, width, height);
  return *page_;
}

bool AccountPageTest::waitForAccount(const std::string& id) {
  return pumpUntil([&] {
           // Waits until the page shows this id, not just some account, and until any section
           // spinner is gone or hidden.
           if (!page_->shownAccount() || page_->shownAccount()->id() != id) return false;
           Gtk::Widget* spinner = find("section_spinner");
           return !spinner || !WidgetFinder::isShowing(*spinner);
         }) &&
         waitUntilOnScreen(WidgetFinder::requireByName(*page_, "account_card"));
}

bool AccountPageTest::waitForText(const std::string& name, const std::string& wanted) {
  return pumpUntil([&] {
    Gtk::Widget* widget = find(name);
    return widget && WidgetFinder::labelText(*widget) == wanted;
  });
}

Gtk::Widget* AccountPageTest::find(const std::string& name) { return WidgetFinder::findByName(*page_, name); }

std::string AccountPageTest::text(const std::string& name) { return WidgetFinder::labelText(*page_, name); }

std::vector<Gtk::Widget*> AccountPageTest::all(const std::string& name) {
  return WidgetFinder::findAllByName(*page_, name);
}

AccountTransactionsSection* AccountPageTest::transactionsSection() {
  return dynamic_cast<AccountTransactionsSection*>(find("transactions_section"));
}

std::size_t AccountPageTest::transactionRows() {
  auto* section = transactionsSection();
  // Zero both while the section is missing and while its rows widget is hidden.
  return section && WidgetFinder::isShowing(section->rows()) ? section->rows().rowCount() : 0;
}

std::vector<TransactionTile*> AccountPageTest::builtTiles() {
  std::vector<TransactionTile*> tiles;
  auto* section = transactionsSection();
  if (!section) return tiles;
  VirtualList& rows = section->rows();
  // Covers only the rows built now, from firstBuilt up to but not including endBuilt. Each built
  // row wraps its tile in a Gtk::Bin, and either cast throws std::bad_cast if that shape differs.
  for (std::size_t index = rows.firstBuilt(); index < rows.endBuilt(); ++index)
    tiles.push_back(&dynamic_cast<TransactionTile&>(*dynamic_cast<Gtk::Bin&>(*rows.builtRow(index)).get_child()));
  return tiles;
}

Gtk::Widget& AccountPageTest::pressAction() {
  // The depth is taken before the press, so only a newly pushed route counts as opened.
  const auto before = world_.modalHost().depth();
  auto* action = page_->actionButton();
  if (!action) throw std::runtime_error("the page shows no floating button");
  WidgetFinder::activate(*action);
  if (!pumpUntil([&] { return world_.modalHost().depth() > before; }))
    throw std::runtime_error("the floating button opened nothing");
  waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost());
  return topRoute();
}

Gtk::Widget& AccountPageTest::topRoute() {
  Gtk::Widget* top = world_.modalHost().topContent();
  if (!top) throw std::runtime_error("no route is open");
  return *top;
}

void AccountPageTest::answerConfirmation(bool confirm) {
  ASSERT_TRUE(pumpUntil([&] {
    return world_.modalHost().topContent() &&
           WidgetFinder::findByName(*world_.modalHost().topContent(), "confirmation_dialog");
  }));
  // The depth is taken after the dialog shows, so the wait below ends when that dialog's route
  // closes.
  const auto before = world_.modalHost().depth();
  ASSERT_TRUE(WidgetFinder::activate(topRoute(), confirm ? "confirmation_delete" : "confirmation_cancel"));
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() < before; }));
}

std::vector<Account> AccountPageTest::storedAccounts() { return pumpWait(DatabaseService::getAccounts()); }

Account AccountPageTest::storedAccount(const std::string& id) {
  for (const auto& stored : storedAccounts())
    if (stored.id() == id) return stored;
  // An id that is not stored throws std::runtime_error instead of returning an empty account.
  throw std::runtime_error("no account " + id);
}

std::vector<InvestmentHolding> AccountPageTest::holdingsOf(const std::string& accountId) {
  return pumpWait(DatabaseService::getInvestmentHoldings(accountId));
}

Account AccountPageTest::account(const std::string& id, const std::string& type, double balance,
                                 const std::string& currency) {
  // The name and institution are derived from the id; for example, id "c" gives "Account c" at
  // "Bank c".
  return Account({.id = id, .name = "Account " + id, .type = type, .balance = balance, .currency = currency,
                  .institution = "Bank " + id});
}

InvestmentHolding AccountPageTest::stock(const std::string& id, const std::string& accountId) {
  // Ten units at 187.4; the 10 units are the value that dismiss and cancel checks expect to find
  // unchanged.
  return InvestmentHolding({.id = id, .accountId = accountId, .symbol = "XYZ", .name = "Xyz Corporation",
                            .assetClass = "stocks", .units = 10, .price = 187.4, .currency = "EUR"});
}

InvestmentHolding AccountPageTest::flat(const std::string& id, const std::string& accountId) {
  // One unit priced at its cost basis of 250000.
  return InvestmentHolding({.id = id, .accountId = accountId, .name = "City Flat", .assetClass = "real_estate",
                            .units = 1, .price = 250000, .currency = "EUR", .costBasis = 250000});
}

}  // namespace vandrelle::testkit
