// The asset and debt allocation donuts with 20 accounts and 200 holdings
// (some in dollars, a fifth of them debts) under Xvfb, in a shown window of
// the light theme. Each figure is the median of several runs beside its bar:
// - both groupings alone, as the cards compute them on every build (a hundred
//   times over, since once is far below the clock's resolution here);
// - new records handed to both cards (grouping, sections, legend and total
//   built again) until the window's next frame is painted, wide (720) and
//   compact (380): grouping plus one paint of each card, bar 16 ms together;
// - both cards drawn whole onto an image surface, the paint alone.
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/allocation_donut_bench

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/widgets/theme_host.h"
#include "app/screen_context.h"
#include "app/services/app_storage.h"
#include "app/services/ledger/database_service.h"
#include "app/widgets/charts/allocation_grouping.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr int kAccounts = 20;
constexpr int kHoldings = 200;
constexpr int kGroupingRepeats = 100;
const ExchangeRates kRates = {{"EUR", 1.0}, {"USD", 1.08}};

struct Records {
  std::vector<Account> accounts;
  std::vector<InvestmentHolding> holdings;
};

// Every tenth account is a broker that carries the holdings; the others are
// bank accounts, cards and lines of credit on both sides of 0. `scale`
// changes every amount, so two record sets differ in every section.
Records records(double scale) {
  const char* types[] = {"checking", "savings", "broker", "line_of_credit", "credit_card", "checking", "savings",
                         "loan", "checking", "broker"};
  const char* classes[] = {"stocks", "bonds", "cash", "real_estate", "cryptos", "private_equity", "commodities",
                           "art", "mortgage", "loan", "credit_card_debt", "student_loan"};
  Records made;
  for (int i = 0; i < kAccounts; ++i) {
    const double balance = (i % 3 == 0 ? -1 : 1) * scale * (500 + 97 * i);
    made.accounts.push_back(Account({.id = "account-" + std::to_string(i), .name = "Account " + std::to_string(i),
                                     .type = types[i % 10], .balance = balance,
                                     .currency = i % 4 == 0 ? "USD" : "EUR"}));
  }
  for (int i = 0; i < kHoldings; ++i) {
    made.holdings.push_back(InvestmentHolding({.id = "holding-" + std::to_string(i),
                                               .accountId = i % 2 == 0 ? "account-2" : "account-9",
                                               .symbol = "H" + std::to_string(i),
                                               .name = "Holding " + std::to_string(i),
                                               .assetClass = classes[i % 12],
                                               .units = 1.0 + i % 7,
                                               .price = scale * (10 + 13 * i),
                                               .currency = i % 5 == 0 ? "USD" : "EUR"}));
  }
  return made;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  testkit::ScopedEnvironmentVariable ratesHost("VANDRELLE_FRANKFURTER_HOST", "http://127.0.0.1:9");
  if (!bench::startScreenBench("allocation_donut_bench")) return 1;
  AppStorage::init().wait();
  const Records first = records(1.0);
  const Records second = records(1.5);

  std::printf("allocation donuts, %d accounts and %d holdings, median of %d runs\n", kAccounts, kHoldings,
              kScreenRuns);
  const auto grouped = timeRuns(
      [&] {
        for (int i = 0; i < kGroupingRepeats; ++i) {
          for (AllocationSide side : {AllocationSide::kAssets, AllocationSide::kDebts})
            (void)groupAllocation(side, first.accounts, first.holdings, "EUR", kRates);
        }
      },
      [] {});
  printTimings("both groupings alone, 100 times over", grouped, 16 * kGroupingRepeats);

  ThemeHost::instance().apply(AppTheme::lightTheme());
  ProviderContainer container;
  ModalHost modalHost;
  SnackBarHost snackBarHost;
  modalHost.setTopmost(snackBarHost);
  ScreenContext context(modalHost, snackBarHost, container);
  Gtk::Window window;
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 16);
  page.set_border_width(16);
  AssetClassAllocationChart assets(context);
  DebtAllocationChart debts(context);
  page.pack_start(assets, Gtk::PACK_SHRINK);
  page.pack_start(debts, Gtk::PACK_SHRINK);
  modalHost.setContent(page);
  window.add(modalHost);

  for (const int width : {720, 380}) {
    window.set_default_size(width, 1000);
    window.resize(width, 1000);
    window.show_all();
    waitForPaintedFrame(window);
    settleFrameClock();
    bool even = false;
    const auto rebuilt = timeRuns(
        [&] {
          const Records& shown = even ? first : second;
          assets.setInputs(shown.accounts, shown.holdings, "EUR", kRates);
          debts.setInputs(shown.accounts, shown.holdings, "EUR", kRates);
          waitForPaintedFrame(window);
        },
        [&] {
          even = !even;
          settleFrameClock();
        });
    const std::string layout = width == 720 ? "wide (720)" : "compact (380)";
    printTimings(("new records in both cards to the painted frame, " + layout).c_str(), rebuilt, 16);
    const auto painted = timeRuns(
        [&] {
          drawWhole(assets.card());
          drawWhole(debts.card());
        },
        [] {});
    printTimings(("both cards drawn whole, " + layout).c_str(), painted, 16);
  }
  printLoad();
  DatabaseService::close();
  return 0;
}
