/*
 * Builds the overview tab and refreshes it from its inputs and the base currency. The constructor
 * assembles the cards, the chart card and the donuts into content_, which sits inside faces_, the
 * part that switches between loading, error and content. show stores new inputs; both show and the
 * currency watch call rebuild. rebuild lets faces_ judge the report and, only with data, calls
 * showRows. showRows refreshes the four cards on every pass but hands the chart and the donuts new
 * data only when it differs from the shown* copies kept from the last handoff.
 */
#include "app/screens/budgeting/overview_tab.h"

#include "app/providers/exchange_rate_provider.h"
#include "app/screens/budgeting/overview_averages.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

// The width in pixels above which ResponsiveColumns puts both card rows side by side.
constexpr int kCardsRowAbove = 700;
constexpr int kCardGap = 12;
constexpr std::uint32_t kTrendingUpIcon = 0xE8E5;
constexpr std::uint32_t kTrendingDownIcon = 0xE8E3;
constexpr std::uint32_t kPercentIcon = 0xEB58;
// The chart's 160 ms delay lets the cards start fading in first.
constexpr EntranceMotion kCardsMotion{.duration = std::chrono::milliseconds(400), .slideY = 0.05};
constexpr EntranceMotion kChartMotion{
    .delay = std::chrono::milliseconds(160), .duration = std::chrono::milliseconds(500), .slideY = 0.05};

using Tone = OverviewStatCard::Tone;

const CategoryTotals& mapOrEmpty(const AsyncValue<CategoryTotals>& value) {
  static const CategoryTotals kEmpty = CategoryTotals::object();
  // A recomputation keeps the figures shown; a failure drops them.
  if (value.hasError() && !value.isLoading()) return kEmpty;
  const CategoryTotals* map = value.valueOrNull();
  // With no value yet, the shared static empty map is returned, so the reference stays valid after
  // the call.
  return map ? *map : kEmpty;
}

std::vector<IncomeExpenseMonth> monthsOf(const std::vector<ReportRow>& rows) {
  std::vector<IncomeExpenseMonth> months;
  months.reserve(rows.size());
  for (const auto& row : rows) {
    const auto month = row.find("month");
    // A missing or non-string month becomes an empty text instead of dropping the row, so the
    // chart keeps one entry per report row.
    months.push_back({.month = month != row.end() && month->is_string() ? month->get<std::string>() : "",
                      .income = reportFigure(row, "income"),
                      .expenses = reportFigure(row, "expenses")});
  }
  return months;
}

}  // namespace

OverviewTab::OverviewTab(const ScreenContext& context)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      context_(context),
      cardColumns_(*Gtk::manage(new ResponsiveColumns(kCardsRowAbove, kCardGap))),
      cardsEntrance_(*Gtk::manage(new Entrance(cardColumns_, kCardsMotion))),
      chartCard_("Income vs Expenses", 0, kChartMotion),
      chartCaption_("Income vs Expenses"),
      incomeDonut_(*Gtk::manage(new CategoryPieChart(context, true))),
      spendingDonut_(*Gtk::manage(new CategoryPieChart(context, false))),
      donuts_(*Gtk::manage(new DonutHalves(incomeDonut_, spendingDonut_))) {
  set_name("overview_tab");
  // The order fixes the indices: showRows relies on cards_ 0 to 3 being income, expenses, savings
  // and rate.
  const std::pair<const char*, std::uint32_t> cards[] = {
      {"Avg Income", kTrendingUpIcon}, {"Avg Expenses", kTrendingDownIcon},
      {"Avg Savings", MaterialIcon::kSavings},   {"Savings Rate", kPercentIcon}};
  // Cards are packed two per row, so ResponsiveColumns only has to place two rows side by side or
  // stack them.
  for (std::size_t pair = 0; pair < 2; ++pair) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, kCardGap));
    // Homogeneous packing gives both cards of a row the same width.
    row->set_homogeneous(true);
    for (std::size_t i = 2 * pair; i < 2 * pair + 2; ++i) {
      cards_[i] = Gtk::manage(new OverviewStatCard(cards[i].first, cards[i].second));
      row->pack_start(*cards_[i], Gtk::PACK_EXPAND_WIDGET);
    }
    cardColumns_.append(*row);
  }
  cardColumns_.set_name("overview_cards");

  chartCard_.set_name("income_expense_card");
  chartCaption_.set_xalign(0);
  addWidgetCss(chartCaption_, "font-size: 13px; font-weight: 600; color: @vd_textSecondary;");
  legend_.pack_start(legendDot("@vd_success", "Income"), Gtk::PACK_SHRINK);
  legend_.pack_start(legendDot("@vd_danger", "Expenses"), Gtk::PACK_SHRINK);
  auto& card = chartCard_.card();
  card.set_spacing(12);
  card.pack_start(chartCaption_, Gtk::PACK_SHRINK);
  card.pack_start(legend_, Gtk::PACK_SHRINK);
  card.pack_start(chart_, Gtk::PACK_SHRINK);

  incomeDonut_.set_name("income_donut");
  spendingDonut_.set_name("spending_donut");
  donuts_.set_name("overview_donuts");

  content_.pack_start(cardsEntrance_, Gtk::PACK_SHRINK);
  content_.pack_start(chartCard_, Gtk::PACK_SHRINK);
  content_.pack_start(donuts_, Gtk::PACK_SHRINK);

  faces_.addPage(content_);
  pack_start(faces_, Gtk::PACK_SHRINK);

  // Stored in currencyWatch_ so the subscription is tied to the tab's lifetime.
  currencyWatch_ = context.container().watch(baseCurrencyProvider, [this] { rebuild(); });
  show_all();
  // Shown or hidden by the figures alone, whatever a parent's show_all does.
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(&incomeDonut_), static_cast<Gtk::Widget*>(&spendingDonut_),
                            static_cast<Gtk::Widget*>(&donuts_)})
    part->set_no_show_all(true);
  // Runs after set_no_show_all, so the first pass already sets the donuts' visibility from the
  // figures, overriding the show_all above.
  rebuild();
}

Gtk::Widget& OverviewTab::legendDot(const char* colour, const std::string& label) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
  auto* dot = Gtk::manage(new Gtk::Box());
  dot->set_size_request(10, 10);
  dot->set_valign(Gtk::ALIGN_CENTER);
  // The colour is a palette name such as "@vd_success", pasted into the CSS as it stands.
  addWidgetCss(*dot, std::string("background-color: ") + colour + "; border-radius: 3px; min-width: 10px; "
                                                                  "min-height: 10px;");
  auto* text = Gtk::manage(new Gtk::Label(label));
  addWidgetCss(*text, "font-size: 11px; color: @vd_textSecondary;");
  row->pack_start(*dot, Gtk::PACK_SHRINK);
  row->pack_start(*text, Gtk::PACK_SHRINK);
  return *row;
}

void OverviewTab::show(Inputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

void OverviewTab::rebuild() {
  const auto& report = inputs_.report;
  // Returns early unless faces_ accepts the report as data; only after that is report.value()
  // read.
  if (!faces_.showState(report)) return;
  // The currency is read fresh on each pass, so a currency change is picked up by the watch
  // calling rebuild.
  showRows(report.value(), context_.container().read(baseCurrencyProvider));
  faces_.showPage(content_);
}

void OverviewTab::showRows(const std::vector<ReportRow>& rows, const std::string& currency) {
  const std::string symbol = ExchangeRateService::symbolFor(currency);
  const auto averages = OverviewAverages::of(rows);
  cards_[0]->show(amountText(symbol, averages.income), Tone::success);
  cards_[1]->show(amountText(symbol, averages.expenses), Tone::danger);
  cards_[2]->show(amountText(symbol, averages.savings), averages.savings >= 0 ? Tone::success : Tone::danger);
  cards_[3]->show(averages.savingsRateText(), Tone::primary);
  // Only what changed is handed on: the chart animates a change, the donuts rebuild their legends.
  if (rows != shownRows_ || symbol != shownSymbol_) {
    chart_.setMonths(monthsOf(rows), symbol);
    // These copies are what the next pass compares against, which keeps an unchanged report from
    // restarting the chart's animation.
    shownRows_ = rows;
    shownSymbol_ = symbol;
  }
  const CategoryTotals& income = mapOrEmpty(inputs_.income);
  const CategoryTotals& spending = mapOrEmpty(inputs_.spending);
  // Compared by currency code rather than symbol, because the donuts take the code and two codes
  // may share a symbol.
  if (income != shownIncome_ || spending != shownSpending_ || currency != shownCurrency_) {
    incomeDonut_.setFigures(income, currency);
    spendingDonut_.setFigures(spending, currency);
    shownIncome_ = income;
    shownSpending_ = spending;
    shownCurrency_ = currency;
  }
  // Set on every pass, not just on change. Example: an empty income map with one spending entry
  // hides the income donut but keeps the block shown.
  incomeDonut_.set_visible(!income.empty());
  spendingDonut_.set_visible(!spending.empty());
  donuts_.set_visible(!income.empty() || !spending.empty());
}

}  // namespace vandrelle
