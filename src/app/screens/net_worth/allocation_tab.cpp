/*
 * Shows the asset and debt allocation charts once both the accounts and holdings providers hold
 * values, and a spinner or an error otherwise. Every watched provider leads to refresh. refresh
 * checks accounts, then holdings, through showsState, builds the charts once, and then feeds both
 * charts the same inputs. The rates watch follows the current base currency, so a base change
 * first rewires it through watchRates and then refreshes.
 */
#include "app/screens/net_worth/allocation_tab.h"

#include <gtkmm/label.h>

#include "app/providers/exchange_rate_provider.h"
#include "app/providers/providers.h"
#include "app/screen_context.h"
#include "app/widgets/charts/asset_class_allocation_chart.h"
#include "app/widgets/charts/debt_allocation_chart.h"
#include "app/widgets/responsive_columns.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

Gtk::Box& chartBlock(const char* name, const char* heading, Gtk::Widget& chart) {
  auto* block = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  block->set_name(name);
  block->set_valign(Gtk::ALIGN_START);
  auto* label = Gtk::manage(new Gtk::Label(heading));
  label->set_name("allocation_heading");
  label->set_xalign(0);
  addWidgetCss(*label, "font-size: 13px; font-weight: 600; color: @vd_textSecondary;");
  block->pack_start(*label, Gtk::PACK_SHRINK);
  block->pack_start(chart, Gtk::PACK_SHRINK);
  return *block;
}

}  // namespace

AllocationTab::AllocationTab(const ScreenContext& context) : context_(context) {
  set_name("allocation_tab");
  ProviderContainer& container = context.container();
  accountsWatch_ = container.watch(accountsProvider, [this] { refresh(); });
  holdingsWatch_ = container.watch(investmentHoldingsProvider, [this] { refresh(); });
  currencyWatch_ = container.watch(baseCurrencyProvider, [this] {
    watchRates();
    refresh();
  });
  // watchRates runs before the first refresh so that currency_ is set when refresh reads the rate
  // map.
  watchRates();
  refresh();
}

// The rate map follows the base currency: a new base watches its own member.
void AllocationTab::watchRates() {
  currency_ = context_.container().read(baseCurrencyProvider);
  ratesWatch_ = context_.container().watch(exchangeRatesProvider(currency_), [this] { refresh(); });
}

template <class T>
bool AllocationTab::showsState(const AsyncValue<T>& value) {
  // An error counts only while no reload is in progress. An errored value that is loading again
  // falls through to the checks below.
  if (value.hasError() && !value.isLoading()) {
    showError(value.error());
    return true;
  }
  if (value.hasValue()) return false;
  // A reload after a failure keeps the error on screen.
  if (!value.hasError()) showLoading();
  return true;
}

void AllocationTab::refresh() {
  ProviderContainer& container = context_.container();
  const auto& accounts = container.read(accountsProvider);
  if (showsState(accounts)) return;
  const auto& holdings = container.read(investmentHoldingsProvider);
  if (showsState(holdings)) return;
  // Charts are built once and then kept. Later refreshes only push new inputs, and if a spinner or
  // error had replaced them, showKeptContent puts them back first.
  if (!columns_) {
    buildCharts();
  } else if (face() != Face::content) {
    showKeptContent();
  }
  const auto& rates = container.read(exchangeRatesProvider(currency_));
  // Rates are used only when a value is present without an error. Otherwise both charts get an
  // empty map instead of possibly outdated rates.
  const ExchangeRates shownRates = rates.hasValue() && !rates.hasError() ? rates.value() : ExchangeRates{};
  assetChart_->setInputs(accounts.value(), holdings.value(), currency_, shownRates);
  debtChart_->setInputs(accounts.value(), holdings.value(), currency_, shownRates);
}

void AllocationTab::buildCharts() {
  assetChart_ = Gtk::manage(new AssetClassAllocationChart(context_));
  debtChart_ = Gtk::manage(new DebtAllocationChart(context_));
  columns_ = Gtk::manage(new ResponsiveColumns(kSideBySideAbove, kColumnGap, kRowGap));
  columns_->set_name("allocation_columns");
  columns_->append(chartBlock("asset_allocation_block", "Asset Allocation", *assetChart_));
  columns_->append(chartBlock("debt_allocation_block", "Debt Allocation", *debtChart_));
  showContent(*columns_);
}

}  // namespace vandrelle
