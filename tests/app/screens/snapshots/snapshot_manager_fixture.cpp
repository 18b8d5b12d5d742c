/*
 * Implements the helpers that the value-history sheet tests share. The constructor loads the
 * budgets provider once, then counts each later reload, and makes the price server answer chart
 * requests from a locked map of closes that serveClose fills. store writes a holding and its rows
 * straight to the database, and open shows the sheet over the empty page and waits for its cards.
 * The editor helpers find the top modal and wait for the modal host's depth to change, so they
 * need the sheet open first, and type, fieldText, pickMonth and save need an open editor.
 */
#include "tests/app/screens/snapshots/snapshot_manager_fixture.h"

#include <gtkmm/box.h>

#include "app/database/investment_holdings_table.h"
#include "app/providers/providers.h"
#include "app/services/ledger/database_service.h"
#include "app/services/ledger/holding_mappers.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/clock/iso_date_time.h"
#include "platform/format/shortest_number.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/chart_request_day.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// The handler strips this prefix from the request path to get the ticker, and chartRequests counts
// requests that start with it.
constexpr char kChartPath[] = "/v8/finance/chart/";

}  // namespace

// The sheet never writes budgets, so every reload of the budgets provider
// comes from invalidateAll.
SnapshotManagerTest::SnapshotManagerTest() {
  world_.show(*Gtk::manage(new Gtk::Box()));
  // Reading the provider starts its first load, and the wait below lets that load finish before
  // the watch exists, so it is never counted as an invalidation.
  world_.container().read(budgetsProvider);
  pumpUntil([&] { return world_.container().read(budgetsProvider).hasValue(); });
  budgetsWatch_ = world_.container().watch(budgetsProvider, [this] {
    // Only changes into the loading state are counted, so each reload after the first value adds
    // exactly one.
    if (world_.container().read(budgetsProvider).isLoading()) ++invalidations_;
  });
  // The lambda holds its own copy of the shared pointer, so the map outlives nothing it needs, and
  // the lock pairs with the one in serveClose.
  world_.priceServer().handle(kChartPath, [closes = closes_](const RecordedRequest& request) -> CannedResponse {
    std::lock_guard lock(closes->mutex);
    // The key must match the one serveClose builds: a request for "/v8/finance/chart/XYZ" on 15
    // March 2024 looks up "XYZ " followed by that day's date.
    const auto found = closes->byTickerAndDay.find(request.path.substr(std::string(kChartPath).size()) + " " +
                                                   chartRequestDay(request));
    // An unknown ticker or day gets a 404 with an empty object, so the editor's price stays as it
    // was.
    if (found == closes->byTickerAndDay.end()) return {.status = 404, .body = "{}"};
    // The close is the only value in the close array, written in shortest form, so 187.4 goes out
    // as 187.4.
    return {.body = R"({"chart":{"result":[{"indicators":{"quote":[{"close":[)" + formatShortest(found->second) +
                    "]}]}}]}}"};
  });
}

// A market-priced class with a symbol, so the editor offers and performs a historical price fetch.
InvestmentHolding SnapshotManagerTest::stock() {
  return InvestmentHolding({.id = "xyz", .accountId = "b", .symbol = "XYZ", .name = "Xyz Corporation",
                            .assetClass = "stocks", .units = 1, .price = 100, .currency = "EUR"});
}

// A real-estate holding with no symbol, so it is rate-valued and its editor never asks the chart
// service.
InvestmentHolding SnapshotManagerTest::flat() {
  return InvestmentHolding({.id = "flat", .accountId = "e", .name = "City Flat", .assetClass = "real_estate",
                            .units = 1, .price = 250000, .currency = "EUR", .costBasis = 250000,
                            .appreciationRate = 3, .acquisitionDate = localDate(2024, 1, 1)});
}

DriftHoldingSnapshot SnapshotManagerTest::row(const std::string& id, const std::string& month,
                                              const std::string& source, double units, double price) {
  // The holding id is left empty here because store writes each row under the holding's own id.
  return {.id = id, .holdingId = "", .month = month, .units = units, .pricePerUnit = price, .currency = "EUR",
          .source = source};
}

void SnapshotManagerTest::store(const InvestmentHolding& holding, const std::vector<DriftHoldingSnapshot>& rows) {
  // The account is seeded first because the holding refers to it by accountId.
  world_.seedAccount(Account({.id = holding.accountId(), .name = "Account", .type = "broker"}));
  // The holding and all rows go in one database run that bypasses the engine, so automatic rows
  // are stored exactly as given, and pumpWait keeps the main loop running until it ends.
  pumpWait(DatabaseService::database().run(
      [companion = createInvestmentHoldingCompanion(holding), rows, id = holding.id()](SqlSession& session) {
        InvestmentHoldingsTable::instance().insertOrReplace(session, companion);
        for (const auto& stored : rows) {
          HoldingSnapshotsTable::instance().insertOrReplace(
              session, HoldingSnapshotsCompanion{.id = stored.id, .holdingId = id, .month = stored.month,
                                                 .units = stored.units, .pricePerUnit = stored.pricePerUnit,
                                                 .currency = stored.currency, .source = stored.source});
        }
      }));
}

SnapshotManagerPanel& SnapshotManagerTest::open(const InvestmentHolding& holding) {
  showManageSnapshotsSheet(world_.context(), holding);
  // These are expectations rather than assertions, so a slow sheet records a failure, and
  // manager() below then throws if the panel never appeared.
  EXPECT_TRUE(waitUntilSheetIsUp(*world_.modalHost().topContent(), world_.modalHost()));
  EXPECT_TRUE(waitForLoad());
  return manager();
}

SnapshotManagerPanel& SnapshotManagerTest::manager() {
  // The first widget of that name is returned; the reference cast throws if it is not a
  // SnapshotManagerPanel.
  for (Gtk::Widget* found : WidgetFinder::findAllByName(world_.modalHost(), "snapshot_manager"))
    return dynamic_cast<SnapshotManagerPanel&>(*found);
  throw std::runtime_error("the value history is not open");
}

// Loaded, and the cards of the rows laid out.
bool SnapshotManagerTest::waitForLoad() {
  return pumpUntil([&] {
    const auto& panel = manager();
    // Loading alone is not enough, because the virtual list builds its cards after the rows
    // arrive; an empty list counts as laid out with no cards.
    return !panel.loading() && (panel.rows().empty() || manager().cards().endBuilt() > 0);
  });
}

std::vector<std::string> SnapshotManagerTest::shownMonths() {
  std::vector<std::string> months;
  // When the list is hidden, the empty state is showing, so no months are returned even if stale
  // rows are still built.
  if (!WidgetFinder::isShowing(WidgetFinder::requireByName(manager(), "snapshot_list"))) return months;
  VirtualList& cards = manager().cards();
  // Only the rows the virtual list has built are read, in list order, so a month outside that
  // window is not reported.
  for (std::size_t index = cards.firstBuilt(); index < cards.endBuilt(); ++index)
    months.push_back(WidgetFinder::labelText(*cards.builtRow(index), "snapshot_month"));
  return months;
}

Gtk::Widget& SnapshotManagerTest::cardOf(const std::string& month) {
  VirtualList& cards = manager().cards();
  for (std::size_t index = cards.firstBuilt(); index < cards.endBuilt(); ++index)
    if (WidgetFinder::labelText(*cards.builtRow(index), "snapshot_month") == month) return *cards.builtRow(index);
  throw std::runtime_error("no card of " + month);
}

SnapshotEditorDialog& SnapshotManagerTest::openEditor(const std::string& month) {
  // The depth is taken before activating the button, so the wait succeeds only once a new modal
  // has been pushed on top.
  const auto before = world_.modalHost().depth();
  Gtk::Widget& opener =
      month.empty() ? WidgetFinder::requireByName(manager(), "add_snapshot")
                    : WidgetFinder::requireByName(cardOf(month), "snapshot_open");
  WidgetFinder::activate(opener);
  if (!pumpUntil([&] { return world_.modalHost().depth() > before; }))
    throw std::runtime_error("no editor opened");
  return editor();
}

SnapshotEditorDialog& SnapshotManagerTest::editor() {
  // The editor is looked up only in the top modal, so it fails while a date picker or confirmation
  // sits above it.
  return dynamic_cast<SnapshotEditorDialog&>(WidgetFinder::requireByName(*world_.modalHost().topContent(),
                                                                         "snapshot_editor"));
}

bool SnapshotManagerTest::editorOpen() {
  // The top content is checked before being dereferenced, so this returns false when no modal is
  // shown.
  return world_.modalHost().topContent() &&
         WidgetFinder::findByName(*world_.modalHost().topContent(), "snapshot_editor");
}

void SnapshotManagerTest::type(const std::string& field, const std::string& text) {
  // The text goes through the field itself, so the editor's recalculated total is readable right
  // after this call.
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(editor(), field)).setText(text);
}

std::string SnapshotManagerTest::fieldText(const std::string& field) {
  return dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(editor(), field)).text();
}

void SnapshotManagerTest::pickMonth(std::chrono::local_days day) {
  const auto before = world_.modalHost().depth();
  ASSERT_TRUE(WidgetFinder::activate(editor(), "month_row"));
  // The date picker is pushed over the editor, so the depth rises above its earlier value.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() > before; }));
  auto& picker = dynamic_cast<DatePickerDialog&>(
      WidgetFinder::requireByName(*world_.modalHost().topContent(), "date_picker"));
  picker.showDay(day);
  ASSERT_TRUE(WidgetFinder::activate(picker, "date_picker_ok"));
  // Back to the earlier depth means the picker has closed and the editor is on top again.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() == before; }));
  // The draft month is a date-time, so it is floored to a day before being compared with the
  // picked day.
  ASSERT_TRUE(pumpUntil([&] { return std::chrono::floor<std::chrono::days>(editor().draft().month) == day; }));
}

void SnapshotManagerTest::save() {
  ASSERT_TRUE(WidgetFinder::activate(editor(), "snapshot_save"));
  // Saving closes the editor whether or not the write succeeds, and the list then reloads, so both
  // are awaited.
  ASSERT_TRUE(pumpUntil([&] { return !editorOpen(); }));
  ASSERT_TRUE(waitForLoad());
}

std::vector<DriftHoldingSnapshot> SnapshotManagerTest::storedRows(const std::string& holdingId) {
  // These reads go through DatabaseService rather than the sheet, so they show what was actually
  // written.
  return pumpWait(DatabaseService::getSnapshotsForHolding(holdingId));
}

InvestmentHolding SnapshotManagerTest::storedHolding(const std::string& id) {
  for (const auto& holding : pumpWait(DatabaseService::getInvestmentHoldings()))
    if (holding.id() == id) return holding;
  throw std::runtime_error("no holding " + id);
}

void SnapshotManagerTest::answerConfirmation(bool confirm) {
  // The confirmation is awaited first because the delete button only starts opening it.
  ASSERT_TRUE(pumpUntil([&] {
    return world_.modalHost().topContent() &&
           WidgetFinder::findByName(*world_.modalHost().topContent(), "confirmation_dialog");
  }));
  const auto before = world_.modalHost().depth();
  ASSERT_TRUE(WidgetFinder::activate(*world_.modalHost().topContent(),
                                     confirm ? "confirmation_delete" : "confirmation_cancel"));
  // The dialog closing is seen as the depth falling below its value before the answer.
  ASSERT_TRUE(pumpUntil([&] { return world_.modalHost().depth() < before; }));
}

void SnapshotManagerTest::serveClose(const std::string& ticker, std::chrono::local_days day, double close) {
  // The lock pairs with the chart handler, which reads the map while the server answers.
  std::lock_guard lock(closes_->mutex);
  closes_->byTickerAndDay[ticker + " " + toIsoDate(LocalDateTime(day))] = close;
}

std::size_t SnapshotManagerTest::chartRequests() {
  std::size_t count = 0;
  // Each matching request adds one, because the bool converts to 1 or 0.
  for (const auto& request : world_.priceServer().requests()) count += request.path.starts_with(kChartPath);
  return count;
}

}  // namespace vandrelle::testkit
