// The recurring page and its sheet under Xvfb, in a shown 420 × 860 window of
// the light theme, on the reports' benchmark store (100,000 transactions, the
// first account holding 40 % of them). Each figure is the median of several
// runs beside its bar:
// - "Create" pressed on a weekly series whose first date lies ten years back
//   (about 520 occurrences back-filled into the store's first account) until
//   the sheet has closed and the next frame is painted (bar 2000 ms), beside
//   the engine's run of such a series alone;
// - the page shown with 50 series until its first frame is painted and every
//   card drawn (bar 100 ms); the desktop's animations are off, so the cards
//   are drawn in that frame rather than entering one by one.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/recurring_screen_bench

#include <glib.h>

#include <cstdio>
#include <string>

#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/screens/recurring/recurring_screen.h"
#include "app/screens/recurring/recurring_sheet.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/date_picker_dialog.h"
#include "app/widgets/labeled_drop_down.h"
#include "app/widgets/labeled_text_field.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_bench_host.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/widget_finder.h"
#include "platform/uuid/uuid.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr int kSeries = 50;
constexpr auto kTenYears = std::chrono::days(3640);  // 520 weeks

RecurringSheetPanel& topSheet(ModalHost& host) {
  return dynamic_cast<RecurringSheetPanel&>(WidgetFinder::requireByName(*host.topContent(), "recurring_sheet"));
}

// Opens the sheet and fills it in as a person would: a weekly series whose
// first date is ten years back, picked in the date picker.
void openFilledSheet(const ScreenContext& context, Gtk::Window& window) {
  ModalHost& host = context.modalHost();
  showRecurringDialog(context, std::nullopt);
  iterateUntil([&] { return host.depth() == 1; });
  auto& sheet = topSheet(host);
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "description")).setText("Weekly savings");
  dynamic_cast<LabeledTextField&>(WidgetFinder::requireByName(sheet, "amount")).setText("25");
  dynamic_cast<LabeledDropDown&>(*WidgetFinder::requireByName(sheet, "frequency").get_parent()).choose(0);
  WidgetFinder::activate(sheet, "first_date_row");
  iterateUntil([&] { return host.depth() == 2; });
  auto& picker = dynamic_cast<DatePickerDialog&>(WidgetFinder::requireByName(*host.topContent(), "date_picker"));
  picker.showDay(std::chrono::floor<std::chrono::days>(Clock::now() - kTenYears));
  WidgetFinder::activate(picker, "date_picker_ok");
  iterateUntil([&] { return host.depth() == 1; });
  waitForPaintedFrame(window);
  settleFrameClock();
}

RecurringTransaction benchSeries(int index) {
  return RecurringTransaction({.id = "series-" + std::to_string(index),
                               .accountId = "account-" + std::to_string(index % 15),
                               .amount = 10.0 + index,
                               .description = "Subscription " + std::to_string(index),
                               .category = index % 3 == 0 ? "Salary" : "Subscriptions",
                               .isIncome = index % 3 == 0,
                               .currency = "EUR",
                               .frequency = index % 2 == 0 ? "monthly" : "weekly",
                               .nextDate = Clock::now() + std::chrono::days(1 + index),
                               .isActive = index % 4 != 0});
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  // Nothing reaches the network: a lookup the fresh rates miss fails at once.
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!startScreenBench("recurring_screen_bench")) return 1;
  storeReportBenchmarkData();
  ScreenBenchHost host(420, 860);
  const ScreenContext& context = host.context();
  ProviderContainer& container = host.container();
  ModalHost& modalHost = host.modalHost();
  Gtk::Window& window = host.window();

  std::printf("recurring page on the benchmark store, median of %d runs\n", kScreenRuns);
  openFilledSheet(context, window);
  const auto created = timeRuns(
      [&] {
        WidgetFinder::activate(topSheet(modalHost), "save_button");
        iterateUntil([&] { return modalHost.depth() == 0; });
        waitForPaintedFrame(window);
      },
      [&] { openFilledSheet(context, window); });
  modalHost.dismissAll();
  iterateUntil([&] { return modalHost.depth() == 0; });
  printTimings("\"Create\" of ~520 weekly occurrences to the sheet closed", created, 2000);

  const auto engine = timeRuns(
      [&] { DatabaseService::processRecurringTransactions().wait(); },
      [&] {
        DatabaseService::insertRecurringTransaction(
            RecurringTransaction({.id = newUuid(), .accountId = "account-0", .amount = 25,
                                  .description = "Weekly savings", .category = "Salary", .currency = "EUR",
                                  .frequency = "weekly", .nextDate = Clock::now() - kTenYears}))
            .wait();
        runPending();
      });
  printTimings("the engine's run of such a series alone", engine, 2000);

  // The page's series: the ones created above, removed, then 50 of every kind.
  for (const auto& series : DatabaseService::getRecurringTransactions().wait())
    DatabaseService::deleteRecurringTransaction(series.id()).wait();
  for (int i = 0; i < kSeries; ++i) DatabaseService::insertRecurringTransaction(benchSeries(i)).wait();
  invalidateAll(container);
  runPending();

  RecurringScreen* page = nullptr;
  const auto shown = timeRuns(
      [&] {
        page = Gtk::manage(new RecurringScreen(context));
        modalHost.setContent(*page);
        page->show();
        iterateUntil([&] { return WidgetFinder::findAllByName(*page, "series_card").size() == kSeries; });
        waitForPaintedFrame(window);
        drawWhole(*page);
      },
      [&] {
        host.showBlank();
        waitForPaintedFrame(window);
        settleFrameClock();
      });
  printTimings("page shown with 50 series, its frame painted, all cards drawn", shown, 100);
  printLoad();
  DatabaseService::close();
  return 0;
}
