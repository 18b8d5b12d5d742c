/*
 * Lays out the dashboard's charts and keeps them in step with five providers and the base-currency
 * rates. The constructor builds the four donuts at once, pairs them in two DonutHalves and follows
 * the providers, so any change runs rebuild. rebuild makes the trend chart on the first series,
 * shows each category donut only while its map holds data, and gives both allocation donuts the
 * account and holding lists, with empty lists standing in while those load or failed.
 */
#include "app/screens/home/charts_section.h"

#include "app/providers/providers.h"
#include "app/screens/budgeting/donut_halves.h"
#include "app/screens/home/shown_value.h"

namespace vandrelle {

ChartsSection::ChartsSection(const ScreenContext& context)
    : HomeSection(context, kGap),
      rates_(context.container(), [this] { rebuildNow(); }),
      incomeDonut_(*Gtk::manage(new CategoryPieChart(context, true))),
      spendingDonut_(*Gtk::manage(new CategoryPieChart(context, false))),
      assetDonut_(*Gtk::manage(new AssetClassAllocationChart(context))),
      debtDonut_(*Gtk::manage(new DebtAllocationChart(context))),
      categoryHalves_(*Gtk::manage(new DonutHalves(incomeDonut_, spendingDonut_, kHalvesAbove + 1))),
      allocationHalves_(*Gtk::manage(new DonutHalves(assetDonut_, debtDonut_, kHalvesAbove + 1))) {
  set_name("charts_section");
  incomeDonut_.set_name("income_donut");
  spendingDonut_.set_name("spending_donut");
  assetDonut_.set_name("asset_allocation");
  debtDonut_.set_name("debt_allocation");
  pack_start(categoryHalves_, Gtk::PACK_SHRINK);
  pack_start(allocationHalves_, Gtk::PACK_SHRINK);
  follow(monthlyCashFlowProvider);
  follow(incomeByCategoryProvider);
  follow(spendingByCategoryProvider);
  follow(accountsProvider);
  follow(investmentHoldingsProvider);
  showAndBuild(false);
  // Shown or hidden by their values alone, whatever a parent's show_all does.
  for (Gtk::Widget* donut : {static_cast<Gtk::Widget*>(&incomeDonut_), static_cast<Gtk::Widget*>(&spendingDonut_)})
    donut->set_no_show_all(true);
}

// Only the category pair is asked, at its current allocated width; the allocation pair is not
// consulted.
bool ChartsSection::inHalves() const { return categoryHalves_.sideBySide(categoryHalves_.get_allocated_width()); }

void ChartsSection::rebuild() {
  const std::string& currency = rates_.base();
  showTrend(currency);
  showDonut(incomeDonut_, container().read(incomeByCategoryProvider), shownIncome_, currency);
  showDonut(spendingDonut_, container().read(spendingByCategoryProvider), shownSpending_, currency);
  // Recorded only after both donuts, so each showDonut compares against the previous rebuild's
  // currency: a new currency sends both maps again once.
  shownCurrency_ = currency;
  // Static empties outlive this call, so a reference to them stays valid wherever shownDataOr
  // hands one back.
  static const std::vector<Account> kNoAccounts;
  static const std::vector<InvestmentHolding> kNoHoldings;
  const auto& accounts = shownDataOr(container().read(accountsProvider), kNoAccounts);
  const auto& holdings = shownDataOr(container().read(investmentHoldingsProvider), kNoHoldings);
  for (AllocationDonutCard* donut : {static_cast<AllocationDonutCard*>(&assetDonut_),
                                     static_cast<AllocationDonutCard*>(&debtDonut_)})
    donut->setInputs(accounts, holdings, currency, rates_.rates());
}

void ChartsSection::showTrend(const std::string& currency) {
  const auto* series = shownData(container().read(monthlyCashFlowProvider));
  if (series && !trend_) {
    trend_ = Gtk::manage(new NetWorthChart(
        context(), {.series = *series, .currency = currency, .title = "Net Worth Trend", .showFilter = true}));
    trend_->set_name("trend_chart");
    pack_start(*trend_, Gtk::PACK_SHRINK);
    // Moved to the top, above both pairs of halves, though it is packed after them.
    reorder_child(*trend_, 0);
    trend_->show_all();
  } else if (series) {
    trend_->setSeries(*series, currency);
  }
  // Once made, the trend is kept and only hidden while the series is absent; a later series
  // reaches it through setSeries.
  if (trend_) trend_->set_visible(series != nullptr);
}

void ChartsSection::showDonut(CategoryPieChart& donut, const AsyncValue<CategoryTotals>& value,
                              std::optional<CategoryTotals>& shown, const std::string& currency) {
  const CategoryTotals* figures = shownData(value);
  donut.set_visible(figures != nullptr);
  if (!figures) return;
  // Only new figures are handed on: the donut rebuilds its legend for each.
  if (shown == *figures && currency == shownCurrency_) return;
  donut.setFigures(*figures, currency);
  shown = *figures;
}

}  // namespace vandrelle
