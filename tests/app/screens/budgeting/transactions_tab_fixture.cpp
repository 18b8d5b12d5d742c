/*
 * Sets up the budgeting page on its Transactions tab for screen tests. The constructor fixes the
 * clock and seeds two accounts. `showTab` opens the page and waits for the first list. The other
 * helpers act on the tab and then call `waitForList`, which polls the main loop until the list
 * matches the tab's current filters. `listedIds` and `chipLabels` read the shown state back as
 * strings for comparison.
 */
#include "tests/app/screens/budgeting/transactions_tab_fixture.h"

#include <gtkmm/entry.h>

#include "app/providers/providers.h"
#include "platform/clock/iso_date_time.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

// All seeded dates in the tests are placed relative to this fixed now.
const LocalDateTime TransactionsTabTest::kMarch15 = localDateTime(2026, 3, 15, 14, 0);

TransactionsTabTest::TransactionsTabTest() {
  // The clock is set before anything reads it, so windows derived from now are fixed.
  Clock::setNowForTesting(kMarch15);
  world_.seedAccount(Account({.id = "a", .name = "Alpha", .type = "checking", .currency = "EUR"}));
  world_.seedAccount(Account({.id = "b", .name = "Beta", .type = "checking", .currency = "EUR"}));
}

TransactionsTab& TransactionsTabTest::showTab(int width, int height) {
  // Sets the budgeting page's tab notifier to state 2 before the page is built, so the page opens
  // on that tab.
  budgetingTabProvider.notifierIn(world_.container()).setState(2);
  auto& page = showPage(width, height);
  auto& tab = dynamic_cast<TransactionsTab&>(WidgetFinder::requireByName(page, "transactions_tab"));
  EXPECT_TRUE(waitForList(tab));
  return tab;
}

Transaction TransactionsTabTest::dated(const std::string& id, const char* isoDate, double amount,
                                       const std::string& description, const std::string& category,
                                       const std::string& accountId) {
  // An empty `description` becomes "Entry <id>", so every transaction has one.
  return Transaction({.id = id,
                      .accountId = accountId,
                      .amount = amount,
                      .date = *parseIsoDateTime(isoDate),
                      .description = description.empty() ? "Entry " + id : description,
                      .category = category,
                      .currency = "EUR"});
}

bool TransactionsTabTest::waitForList(TransactionsTab& tab) {
  return pumpUntil([&] {
    const auto& keys = world_.container().read(transactionKeysProvider(tab.filters()));
    // There are three conditions: the keys for the tab's current filters have loaded, the tab
    // shows its whole list, and the list section is past its loading face. `pumpPending` then runs
    // any work still queued.
    return !keys.isLoading() && tab.showsWholeList() && tab.listSection().face() != AsyncSectionFrame::Face::loading;
  }) && pumpPending();
}

// A row outside the windows the tab holds is read as it is asked for.
std::vector<std::string> TransactionsTabTest::listedIds(TransactionsTab& tab) {
  std::vector<std::string> ids;
  auto& section = tab.listSection();
  // Header rows carry no transaction and are skipped.
  for (std::size_t row = 0; row < section.rows().size(); ++row) {
    if (section.rows()[row].header) continue;
    // A row's transaction may not be read until it is asked for. Polling until its id is non-empty
    // waits for that read. A row that never loads records a failure, and its id is still pushed.
    EXPECT_TRUE(pumpUntil([&] { return !section.transactionAt(row).id().empty(); })) << "row " << row << " is never read";
    ids.push_back(section.transactionAt(row).id());
  }
  return ids;
}

std::vector<std::string> TransactionsTabTest::chipLabels(TransactionsTab& tab, const std::string& row,
                                                         bool highlightedOnly) {
  std::vector<std::string> labels;
  for (Gtk::Widget* widget : WidgetFinder::findAllByName(WidgetFinder::requireByName(tab, row), "filter_chip")) {
    auto& chip = dynamic_cast<FilterChipButton&>(*widget);
    if (!highlightedOnly || chip.highlighted()) labels.push_back(chip.get_label());
  }
  return labels;
}

void TransactionsTabTest::tapChip(TransactionsTab& tab, const std::string& row, const std::string& label) {
  for (Gtk::Widget* widget : WidgetFinder::findAllByName(WidgetFinder::requireByName(tab, row), "filter_chip")) {
    if (dynamic_cast<FilterChipButton&>(*widget).get_label() != label) continue;
    // `ASSERT` in a void helper only returns from it. The caller must check `HasFatalFailure` to
    // stop.
    ASSERT_TRUE(WidgetFinder::activate(*widget));
    ASSERT_TRUE(waitForList(tab));
    return;
  }
  // Reached only when no chip of the row has the label.
  FAIL() << row << " has no chip " << label;
}

void TransactionsTabTest::tapControl(TransactionsTab& tab, const std::string& name) {
  ASSERT_TRUE(WidgetFinder::activate(tab, name));
  ASSERT_TRUE(waitForList(tab));
}

void TransactionsTabTest::typeSearch(TransactionsTab& tab, const std::string& text) {
  // Sets the text directly on the entry, without going through X input.
  dynamic_cast<Gtk::Entry&>(WidgetFinder::requireByName(tab, "transaction_search")).set_text(text);
  ASSERT_TRUE(waitForList(tab));
}

bool TransactionsTabTest::highlighted(TransactionsTab& tab, const std::string& name) {
  return dynamic_cast<FilterChipButton&>(WidgetFinder::requireByName(tab, name)).highlighted();
}

}  // namespace vandrelle::testkit
