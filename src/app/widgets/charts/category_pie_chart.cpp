/*
 * Draws a category donut card from either the host's figures or fetched history figures. Every
 * state change (setFigures, a history choice, a fetch result, a width crossing) ends in rebuild,
 * which picks the figures through entries, chooses the empty, loading or chart page of the stack
 * and refreshes sections, legend and total. showHistory numbers each request in requests_ so that
 * onFetched and onFetchFailed ignore superseded choices. A touch redraws only the sections,
 * through showSections.
 */
#include "app/widgets/charts/category_pie_chart.h"

#include <algorithm>
#include <chrono>

#include "app/models/category.h"
#include "app/services/ledger/database_service.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/category_history_window.h"
#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/legend_scroll.h"
#include "app/widgets/charts/legend_swatch.h"
#include "platform/clock/clock.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

using std::chrono::milliseconds;

constexpr EntranceMotion kPieEntrance{.delay = milliseconds(200), .duration = milliseconds(600), .slideY = 0.05};
constexpr int kPieCompactHeight = 420;
constexpr int kPieWideHeight = 320;
constexpr int kPieCompactEmptyHeight = 210;
constexpr int kPieWideEmptyHeight = 240;
// The donut's share of the height below the header in the compact layout:
// 46 % of the card less its padding and header line.
constexpr int kPieCompactDonutHeight = static_cast<int>(0.46 * (kPieCompactHeight - 2 * GlassCard::kDefaultPadding - 36));
constexpr double kPieCompactHole = 34;
constexpr double kPieWideHole = 40;
// A touched section grows from radius 40 to 48 and shows its amount in place of its share.
constexpr double kPieSectionRadius = 40;
constexpr double kPieTouchedRadius = 48;

// The colour comes from the category name, so a ring section and its legend swatch share a colour.
Color sectionColorOf(const std::string& category) { return Color::fromArgb(Category::getByName(category).color().value()); }

// The label is created with Gtk::manage, so the container it is packed into owns it.
Gtk::Label& label(const std::string& text, const char* name, const std::string& css) {
  auto* made = Gtk::manage(new Gtk::Label(text));
  made->set_name(name);
  addWidgetCss(*made, css);
  return *made;
}

}  // namespace

// The card starts at the wide empty height and rebuild at the end sets the real one; crossing the
// compact width in either direction rebuilds the whole view.
CategoryPieChart::CategoryPieChart(const ScreenContext& context, bool isIncome)
    : ChartCard(isIncome ? "Income categories panel" : "Spending categories panel", kPieWideEmptyHeight, kPieEntrance),
      isIncome_(isIncome),
      historyButton_(context.modalHost(), [this](const std::optional<std::string>& key) { showHistory(key); }),
      compactWatch_(*this, kChartCompactWidth, [this](bool) { rebuild(); }) {
  set_name("category_pie_chart");
  GlassCard& card = this->card();
  card.set_spacing(8);

  liveTitle_.set_text(isIncome_ ? "Income by Category" : "Spending by Category");
  liveTitle_.set_name("chart_title");
  historyTitle_.set_name("history_title");
  // no_show_all keeps card.show_all below from overriding the visibility rebuild gives the titles.
  for (Gtk::Label* title : {&liveTitle_, &historyTitle_}) {
    title->set_xalign(0);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_no_show_all(true);
  }
  addWidgetCss(liveTitle_, "font-size: 13px; font-weight: 600; color: @vd_textSecondary;");
  addWidgetCss(historyTitle_, "font-size: 13px; font-weight: 600; color: @vd_primary;");
  header_.pack_start(liveTitle_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(historyTitle_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_end(historyButton_, Gtk::PACK_SHRINK);
  historyButton_.follow(context.container());
  header_.set_size_request(-1, 28);
  card.pack_start(header_, Gtk::PACK_SHRINK);

  donut_.set_name("donut");
  donut_.get_accessible()->set_name(isIncome_ ? "Income categories chart" : "Spending categories chart");
  donut_.signalTouchedChanged().connect([this](int index) { onTouched(index); });
  holdLegend(legendScroll_, legend_);
  legend_.set_valign(Gtk::ALIGN_CENTER);
  legendColumn_.pack_start(legendScroll_, Gtk::PACK_EXPAND_WIDGET);
  totalLine_.set_name("total_line");
  totalLine_.set_xalign(1);
  addWidgetCss(totalLine_, "font-size: 12px; font-weight: 600; color: @vd_textSecondary;");
  totalCaption_.set_name("total_caption");
  totalAmount_.set_name("total_amount");
  totalCaption_.set_xalign(1);
  totalAmount_.set_xalign(1);
  addWidgetCss(totalCaption_, "font-size: 10px; color: @vd_textSecondary;");
  addWidgetCss(totalAmount_, "font-size: 16px; font-weight: 700; color: @vd_textPrimary;");
  wideTotal_.pack_start(totalCaption_, Gtk::PACK_SHRINK);
  wideTotal_.pack_start(totalAmount_, Gtk::PACK_SHRINK);
  legendColumn_.pack_start(wideTotal_, Gtk::PACK_SHRINK);
  legendColumn_.pack_start(totalLine_, Gtk::PACK_SHRINK);
  for (Gtk::Widget* total : {static_cast<Gtk::Widget*>(&totalLine_), static_cast<Gtk::Widget*>(&wideTotal_)})
    total->set_no_show_all(true);
  // show_all does not reach into wideTotal_ once it is no_show_all, so its two labels are shown
  // here and appear whenever showLayout shows wideTotal_.
  totalCaption_.show();
  totalAmount_.show();
  chartArea_.pack_start(donut_, Gtk::PACK_EXPAND_WIDGET);
  chartArea_.pack_start(legendColumn_, Gtk::PACK_EXPAND_WIDGET);

  spinner_.set_name("chart_spinner");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  spinner_.get_accessible()->set_name("Loading");
  emptyText_.set_name("empty_text");
  addWidgetCss(emptyText_, "font-size: 14px; color: @vd_textSecondary;");
  body_.add(chartArea_, "chart");
  body_.add(spinner_, "loading");
  body_.add(emptyText_, "empty");
  card.pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  card.show_all();
  rebuild();
}

CategoryPieChart::~CategoryPieChart() = default;

// A history choice stays: while historyFigures_ is set, entries ignores these figures, and they
// show only after going back to live.
void CategoryPieChart::setFigures(CategoryTotals figures, std::string currency) {
  figures_ = std::move(figures);
  currency_ = std::move(currency);
  rebuild();
}

void CategoryPieChart::showHistory(const std::optional<std::string>& key) {
  // The counter rises even for live, so a fetch still running for an earlier key is dropped when
  // it ends.
  const unsigned request = ++requests_;
  if (!key) {
    historyKey_.reset();
    historyFigures_.reset();
    loading_ = false;
    rebuild();
    return;
  }
  // historyKey_ keeps the previous key until the fetch succeeds, so the title and the button's
  // mark change only then.
  loading_ = true;
  rebuild();
  // An unreadable key makes categoryHistoryWindow throw; turning that into a failed task sends it
  // down the same path as a ledger failure. The lambda reads key by reference and is called at
  // once below, while the continuation copies the key.
  auto fetch = [this, &key]() -> Task<CategoryTotals> {
    try {
      const DateWindow window = categoryHistoryWindow(*key, Clock::now());
      return isIncome_ ? DatabaseService::getIncomeByCategory(window.start, window.end)
                       : DatabaseService::getSpendingByCategory(window.start, window.end);
    } catch (...) {
      return Task<CategoryTotals>::fromException(std::current_exception());
    }
  };
  // liveness_.guard drops either callback if the card is gone by the time the task ends.
  fetch().then(liveness_.guard([this, request, key = *key](CategoryTotals figures) {
                 onFetched(request, key, std::move(figures));
               }),
               liveness_.guard([this, request](std::exception_ptr) { onFetchFailed(request); }));
}

void CategoryPieChart::onFetched(unsigned request, const std::string& key, CategoryTotals figures) {
  // Picking March (request 1) then April (request 2) makes March's answer arrive with 1 ≠ 2, so it
  // is ignored.
  if (request != requests_) return;
  historyKey_ = key;
  historyFigures_ = std::move(figures);
  loading_ = false;
  rebuild();
}

void CategoryPieChart::onFetchFailed(unsigned request) {
  // Key and figures stay as they were, so the card returns to what it showed before the choice.
  if (request != requests_) return;
  loading_ = false;
  rebuild();
}

// Only the ring follows the touch; legend and total stay as they are.
void CategoryPieChart::onTouched(int) { showSections(); }

std::vector<CategoryPieChart::Entry> CategoryPieChart::entries() const {
  const CategoryTotals& figures = historyFigures_ ? *historyFigures_ : figures_;
  std::vector<Entry> result;
  for (const auto& [name, amount] : figures.items()) {
    // Values that are not numbers are skipped, so they show nowhere and add nothing to the total.
    if (amount.is_number()) result.push_back({name, amount.get<double>()});
  }
  // Largest first and stable: {Food 50, Rent 200, Fun 50} gives Rent, Food, Fun when Food comes
  // before Fun in the figures.
  std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) { return a.amount > b.amount; });
  return result;
}

std::string CategoryPieChart::symbol() const { return ExchangeRateService::symbolFor(currency_); }

void CategoryPieChart::rebuild() {
  shown_ = entries();
  // Empty only when nothing is shown and no fetch runs; while loading, the spinner wins even if
  // earlier entries exist.
  const bool empty = shown_.empty() && !loading_;
  historyButton_.setHistoryKey(historyKey_);
  liveTitle_.set_visible(!empty && !historyKey_);
  historyTitle_.set_visible(!empty && historyKey_.has_value());
  if (historyKey_) historyTitle_.set_text("History: " + *historyKey_);
  showLayout(empty);
  if (empty) {
    emptyText_.set_text(historyKey_ ? "No data in " + *historyKey_ : "No data");
    body_.set_visible_child(emptyText_);
    spinner_.stop();
    return;
  }
  if (loading_) {
    spinner_.start();
    body_.set_visible_child(spinner_);
    return;
  }
  spinner_.stop();
  body_.set_visible_child(chartArea_);
  double total = 0;
  // The total includes every entry, zero or negative amounts too, and feeds the legend figures and
  // the total labels.
  for (const auto& entry : shown_) total += entry.amount;
  showSections();
  showLegend(shown_, total);
  showTotal(total);
}

void CategoryPieChart::showLayout(bool empty) {
  // Compact stacks the donut over the legend at a fixed donut height; wide gives donut and legend
  // equal halves side by side.
  const bool isCompact = compact();
  setHeight(empty ? (isCompact ? kPieCompactEmptyHeight : kPieWideEmptyHeight) : (isCompact ? kPieCompactHeight : kPieWideHeight));
  chartArea_.set_orientation(isCompact ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  chartArea_.set_homogeneous(!isCompact);
  chartArea_.child_property_expand(donut_) = !isCompact;
  donut_.set_size_request(-1, isCompact ? kPieCompactDonutHeight : -1);
  donut_.setHoleRadius(isCompact ? kPieCompactHole : kPieWideHole);
  totalLine_.set_visible(isCompact);
  wideTotal_.set_visible(!isCompact);
}

void CategoryPieChart::showSections() {
  double total = 0;
  // Recomputed here because onTouched calls this without going through rebuild.
  for (const auto& entry : shown_) total += entry.amount;
  // An index that matches no entry leaves every section at the plain radius and title.
  const int touched = donut_.touchedIndex();
  std::vector<DonutSection> sections;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const Entry& entry = shown_[i];
    const bool isTouched = static_cast<int>(i) == touched;
    const std::string share = shareText(entry.amount, total);
    sections.push_back({
        .value = entry.amount,
        .color = sectionColorOf(entry.name),
        .radius = isTouched ? kPieTouchedRadius : kPieSectionRadius,
        .title = isTouched ? amountText(symbol(), entry.amount) : share,
        .titleSize = isTouched ? 11.0 : 10.0,
        .titleOffset = isTouched ? 1.4 : 0.6,
    });
    // The spoken name per section: "Rent <share>", or when touched "Rent <amount> (<share>)".
    names.push_back(entry.name + " " + (isTouched ? sections.back().title + " (" + share + ")" : share));
  }
  donut_.setSections(std::move(sections));
  donut_.setSectionNames(names);
}

void CategoryPieChart::showLegend(const std::vector<Entry>& entries, double total) {
  // Old rows go first so a rebuild does not pile new rows onto the old ones.
  droppedRows_.dropAll(legend_);
  const std::string currencySymbol = symbol();
  for (const auto& entry : entries) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    row->set_name("legend_row");
    row->pack_start(*Gtk::manage(new LegendSwatch(sectionColorOf(entry.name))), Gtk::PACK_SHRINK);
    auto& name = label(entry.name, "legend_name", "font-size: 12px; font-weight: 500; color: @vd_textPrimary;");
    name.set_xalign(0);
    name.set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_start(name, Gtk::PACK_EXPAND_WIDGET);
    const std::string figures = legendFiguresText(entry.amount, total, currencySymbol);
    row->pack_end(label(figures, "legend_figures", "font-size: 11px; color: @vd_textSecondary;"), Gtk::PACK_SHRINK);
    row->get_accessible()->set_name(entry.name + " " + figures);
    row->show_all();
    legend_.pack_start(*row, Gtk::PACK_SHRINK);
  }
}

void CategoryPieChart::showTotal(double total) {
  // Both forms are filled; showLayout decides which one is visible.
  const std::string caption = isIncome_ ? "Total Income" : "Total Spending";
  const std::string amount = amountText(symbol(), total);
  totalLine_.set_text(caption + " · " + amount);
  totalCaption_.set_text(caption);
  totalAmount_.set_text(amount);
}

}  // namespace vandrelle
