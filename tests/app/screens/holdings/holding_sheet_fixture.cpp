/*
 * Implements the holding-sheet fixture. The constructor shows an empty page and waits for the
 * budgets provider to load, then counts each later switch to loading as an invalidation. It also
 * routes quote requests on the price server to a shared QuoteBook. Helpers find the sheet and
 * panel at the top of the modal host and cast named widgets to their required types, failing the
 * test when a name is missing. answerQuote fills the book and can hold a symbol's answer behind a
 * RequestGate until release, and the destructor releases every gate.
 */
#include "tests/app/screens/holdings/holding_sheet_fixture.h"

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <chrono>

#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_drop_down.h"
#include "platform/format/shortest_number.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The path of the current-quote endpoint. Requests to any other path are neither answered by
// QuoteBook nor listed by quotedSymbols.
constexpr char kQuotePath[] = "/v7/finance/quote";

// Returns everything after the first "symbols=" in the query, or an empty string when it is
// absent. For example, the query symbols=MSFT gives MSFT. Any text that follows in the query stays
// in the result.
std::string symbolOf(const RecordedRequest& request) {
  const std::string key = "symbols=";
  const auto at = request.query.find(key);
  return at == std::string::npos ? "" : request.query.substr(at + key.size());
}

// Searches depth first for a label whose text matches exactly and which WidgetFinder reports as
// showing. A hidden widget prunes its whole subtree, and once found is set no further widgets are
// visited.
void collectLabels(Gtk::Widget& widget, const std::string& text, bool& found) {
  if (found || !widget.get_visible()) return;
  auto* label = dynamic_cast<Gtk::Label*>(&widget);
  if (label && label->get_text() == text && WidgetFinder::isShowing(*label)) found = true;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (auto* child : container->get_children()) collectLabels(*child, text, found);
}

}  // namespace

// The sheet never writes budgets, so every reload of the budgets provider
// comes from invalidateAll.
HoldingSheetTest::HoldingSheetTest() {
  // The first read starts the budgets load. The watch is connected only after a value has arrived,
  // so the initial load is never counted as an invalidation.
  world_.show(*Gtk::manage(new Gtk::Box()));
  world_.container().read(budgetsProvider);
  pumpUntil([&] { return world_.container().read(budgetsProvider).hasValue(); });
  budgetsWatch_ = world_.container().watch(budgetsProvider, [this] {
    if (world_.container().read(budgetsProvider).isLoading()) ++invalidations_;
  });
  // The handler captures the shared_ptr by value, so the book stays alive as long as the server
  // keeps the handler, even past the fixture.
  world_.priceServer().handle(kQuotePath,
                              [book = quotes_](const RecordedRequest& request) { return book->answer(request); });
}

// The watch is cut first so teardown reloads are not counted. Every gate is then released under
// the book's lock so that no held quote request stays blocked.
HoldingSheetTest::~HoldingSheetTest() {
  budgetsWatch_.disconnect();
  std::lock_guard lock(quotes_->mutex);
  for (auto& [symbol, gate] : quotes_->gates) gate->release();
}

// Opens the sheet and records a failure if it does not come up, then returns the panel found in
// the topmost modal content.
HoldingSheetPanel& HoldingSheetTest::open(const Account& account, const std::optional<InvestmentHolding>& edited) {
  showAddHoldingSheet(world_.context(), account, edited);
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  return panel();
}

// This dereferences topContent without a check, so a modal must be open.
Gtk::Widget& HoldingSheetTest::sheet() { return *world_.modalHost().topContent(); }

HoldingSheetPanel& HoldingSheetTest::panel() {
  return dynamic_cast<HoldingSheetPanel&>(WidgetFinder::requireByName(sheet(), "holding_sheet"));
}

LabeledTextField& HoldingSheetTest::field(const std::string& name) {
  return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(panel(), name));
}

// Finds the combo by name; its parent must be a LabeledDropDown. It chooses the first entry equal
// to entry by index. With no match it records a failure and leaves the choice unchanged.
void HoldingSheetTest::choose(const std::string& dropDown, const std::string& entry) {
  auto& combo = dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(panel(), dropDown));
  auto& field = dynamic_cast<LabeledDropDown&>(*combo.get_parent());
  const auto entries = field.entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == entry) return field.choose(i);
  ADD_FAILURE() << dropDown << " has no entry " << entry;
}

std::string HoldingSheetTest::shownEntry(const std::string& dropDown) {
  return dynamic_cast<Gtk::ComboBoxText&>(WidgetFinder::requireByName(panel(), dropDown)).get_active_text();
}

bool HoldingSheetTest::showsLabel(const std::string& text) {
  bool found = false;
  collectLabels(sheet(), text, found);
  return found;
}

bool HoldingSheetTest::spinnerShown() {
  auto* spinner = WidgetFinder::findByName(panel(), "symbol_spinner");
  return spinner && WidgetFinder::isShowing(*spinner);
}

// ASSERT inside a void helper returns only from the helper, so the calling test keeps running
// after a failure here.
void HoldingSheetTest::save() { ASSERT_TRUE(WidgetFinder::activate(panel(), "save_button")); }

std::string HoldingSheetTest::saveButtonName() {
  return WidgetFinder::requireByName(panel(), "save_button").get_accessible()->get_name();
}

// Opens the picker from the date row, shows the day and presses OK. It then pumps until the
// panel's acquisition date, floored to whole days, equals that day.
void HoldingSheetTest::pickDate(std::chrono::local_days day) {
  ASSERT_TRUE(WidgetFinder::activate(panel(), "date_row"));
  auto* picker = dynamic_cast<DatePickerDialog*>(world_.modalHost().topContent());
  ASSERT_NE(nullptr, picker);
  picker->showDay(day);
  ASSERT_TRUE(WidgetFinder::activate(*picker, "date_picker_ok"));
  ASSERT_TRUE(pumpUntil([&] {
    const auto& date = panel().acquisitionDate();
    return date && std::chrono::floor<std::chrono::days>(*date) == day;
  }));
}

bool HoldingSheetTest::waitUntilClosed() {
  return pumpUntil([&] { return !sheetOpen(); });
}

// Reads straight from the database rather than from the sheet, waiting on the result through
// pumpWait.
std::vector<InvestmentHolding> HoldingSheetTest::holdingsOf(const std::string& accountId) {
  return pumpWait(DatabaseService::getInvestmentHoldings(accountId));
}

std::vector<DriftHoldingSnapshot> HoldingSheetTest::snapshotsOf(const std::string& holdingId) {
  return pumpWait(DatabaseService::getSnapshotsForHolding(holdingId));
}

// Sets or replaces the price, and creates the symbol's gate on first use. With held the gate is
// put on hold. Without held, an earlier hold is left in place rather than lifted.
void HoldingSheetTest::answerQuote(const std::string& symbol, double price, bool held) {
  std::lock_guard lock(quotes_->mutex);
  quotes_->quotes[symbol] = price;
  auto& gate = quotes_->gates[symbol];
  if (!gate) gate = std::make_shared<RequestGate>();
  if (held) gate->hold();
}

void HoldingSheetTest::release(const std::string& symbol) {
  std::lock_guard lock(quotes_->mutex);
  if (const auto gate = quotes_->gates.find(symbol); gate != quotes_->gates.end()) gate->second->release();
}

// Runs for each quote request. An unknown symbol gets status 404 with an empty JSON object. The
// price and gate are copied under the lock, and pass is called after the lock is dropped, so a
// held request never stops answerQuote or release from taking it.
CannedResponse HoldingSheetTest::QuoteBook::answer(const RecordedRequest& request) {
  const std::string symbol = symbolOf(request);
  std::shared_ptr<RequestGate> gate;
  double price = 0;
  {
    std::lock_guard lock(mutex);
    const auto quote = quotes.find(symbol);
    if (quote == quotes.end()) return CannedResponse{.status = 404, .body = "{}"};
    price = quote->second;
    gate = gates.at(symbol);
  }
  gate->pass();
  return CannedResponse{.body = R"({"quoteResponse":{"result":[{"symbol":")" + symbol +
                                R"(","regularMarketPrice":)" + formatShortest(price) + "}]}}"};
}

// Lists every recorded request to kQuotePath, in recorded order and with repeats. Requests to
// other paths, such as chart requests, are skipped.
std::vector<std::string> HoldingSheetTest::quotedSymbols() {
  std::vector<std::string> symbols;
  for (const auto& request : world_.priceServer().requests())
    if (request.path == kQuotePath) symbols.push_back(symbolOf(request));
  return symbols;
}

}  // namespace vandrelle::testkit
