/*
 * Builds the allocation donut card and keeps it in step with its state. The constructor assembles
 * a header with two titles and the history button, then a stack with three pages (the chart
 * overlay, a loading spinner and the empty text), and ends in rebuild. Every later change ends in
 * rebuild: setInputs, the compact watch crossing its width, and the history loader's callback.
 * rebuild regroups, lays out for the width, picks the stack page, and fills legend, total and ring
 * sections from one AllocationView. A touch on the donut redoes only the sections, because the
 * legend and the total do not depend on which section is touched.
 */
#include "app/widgets/charts/allocation_donut_card.h"

#include <chrono>
#include <utility>

#include "app/widgets/charts/allocation_history_variant.h"
#include "app/widgets/charts/allocation_look.h"
#include "app/widgets/charts/allocation_view.h"
#include "app/widgets/charts/label_font.h"
#include "app/widgets/charts/legend_row_box.h"
#include "app/widgets/charts/legend_scroll.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

using std::chrono::milliseconds;

// Handed to ChartCard, which plays the card's entrance: it starts 200 ms in and lasts 600 ms.
constexpr EntranceMotion kDonutEntrance{.delay = milliseconds(200), .duration = milliseconds(600), .slideY = 0.05};
constexpr int kCompactHeight = 430;
constexpr int kWideHeight = 320;
constexpr int kCompactEmptyHeight = 170;
constexpr int kWideEmptyHeight = 200;
constexpr int kHeaderHeight = 28;
constexpr int kHeaderGap = 24;
// The compact donut's box: 0.46 of the chart area's height, the area being
// the card less its padding, the header line and the gap below it.
constexpr int kCompactDonutHeight =
    static_cast<int>(0.46 * (kCompactHeight - 2 * GlassCard::kDefaultPadding - kHeaderHeight - kHeaderGap));
// Hole radii given to the donut by showLayout; the compact ring gets the smaller hole.
constexpr double kCompactHole = 34;
constexpr double kWideHole = 40;

// CSS snippets naming theme colours, shared by several labels through addWidgetCss.
constexpr char kSecondaryText[] = "color: @vd_textSecondary;";
constexpr char kPrimaryText[] = "color: @vd_textPrimary;";

}  // namespace

// ChartCard starts at the wide height; the first rebuild's showLayout sets the real one. The
// compact watch passes a flag that is ignored, because compact() reads the watch again. Members
// are initialised in declaration order, so history_ is built last.
AllocationDonutCard::AllocationDonutCard(const ScreenContext& context, AllocationSide side)
    : ChartCard(allocationLook(side).panelName, kWideHeight, kDonutEntrance),
      side_(side),
      historyButton_(context.modalHost(), [this](const std::optional<std::string>& key) { showHistory(key); }),
      compactWatch_(*this, kChartCompactWidth, [this](bool) { rebuild(); }),
      history_(context.container(), AllocationHistoryVariant::instance(), [this] { rebuild(); }) {
  set_name("allocation_chart");
  const AllocationLook& look = allocationLook(side_);
  GlassCard& card = this->card();

  liveTitle_.set_text(look.title);
  liveTitle_.set_name("chart_title");
  historyTitle_.set_name("history_title");
  addWidgetCss(liveTitle_, kSecondaryText);
  addWidgetCss(historyTitle_, "color: @vd_primary;");
  // no_show_all keeps card.show_all from showing both titles, so only rebuild's set_visible
  // decides which one appears.
  for (Gtk::Label* title : {&liveTitle_, &historyTitle_}) {
    title->set_xalign(0);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_no_show_all(true);
    header_.pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  }
  header_.pack_end(historyButton_, Gtk::PACK_SHRINK);
  historyButton_.follow(context.container());
  header_.set_size_request(-1, kHeaderHeight);
  header_.set_margin_bottom(kHeaderGap);
  // Without this, a later show_all from a parent would reveal the header that showLayout hides on
  // the empty card.
  header_.set_no_show_all(true);
  card.pack_start(header_, Gtk::PACK_SHRINK);

  donut_.set_name("donut");
  donut_.get_accessible()->set_name(look.chartName);
  // The touched index is read back through donut_.touchedIndex() in currentView, not from the
  // signal.
  donut_.signalTouchedChanged().connect([this](int index) { onTouched(index); });
  holdLegend(legendScroll_, legend_);
  legend_.set_valign(Gtk::ALIGN_CENTER);
  totalLine_.set_name("total_line");
  totalLine_.set_xalign(1);
  totalLine_.set_margin_top(6);
  addWidgetCss(totalLine_, kSecondaryText);
  setLabelFont(totalLine_, 10, Pango::WEIGHT_SEMIBOLD);
  // In compact layout the three children stack as donut, legend, total line; in wide layout the
  // total line is hidden and donut and legend sit side by side.
  chartArea_.pack_start(donut_, Gtk::PACK_EXPAND_WIDGET);
  chartArea_.pack_start(legendScroll_, Gtk::PACK_EXPAND_WIDGET);
  chartArea_.pack_start(totalLine_, Gtk::PACK_SHRINK);

  totalCaption_.set_name("total_caption");
  totalAmount_.set_name("total_amount");
  totalCaption_.set_text(look.totalCaption);
  addWidgetCss(totalCaption_, kSecondaryText);
  addWidgetCss(totalAmount_, kPrimaryText);
  setLabelFont(totalCaption_, 10);
  setLabelFont(totalAmount_, 14, Pango::WEIGHT_BOLD);
  for (Gtk::Label* total : {&totalCaption_, &totalAmount_}) {
    total->set_xalign(1);
    wideTotal_.pack_start(*total, Gtk::PACK_SHRINK);
  }
  wideTotal_.set_halign(Gtk::ALIGN_END);
  wideTotal_.set_valign(Gtk::ALIGN_END);
  // The total never takes the pointer from the legend below it.
  chartOverlay_.add(chartArea_);
  chartOverlay_.add_overlay(wideTotal_);
  chartOverlay_.set_overlay_pass_through(wideTotal_, true);
  // Both total forms are left to showLayout, which shows exactly one of them.
  for (Gtk::Widget* total : {static_cast<Gtk::Widget*>(&totalLine_), static_cast<Gtk::Widget*>(&wideTotal_)})
    total->set_no_show_all(true);
  // show_all stops at wideTotal_ because it has no_show_all, so its two labels must be shown here
  // or they would stay hidden.
  totalCaption_.show();
  totalAmount_.show();

  spinner_.set_name("chart_spinner");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  spinner_.get_accessible()->set_name("Loading");
  emptyText_.set_name("empty_text");
  emptyText_.set_text(look.emptyText);
  emptyText_.set_line_wrap(true);
  emptyText_.set_justify(Gtk::JUSTIFY_CENTER);
  addWidgetCss(emptyText_, kSecondaryText);
  setLabelFont(emptyText_, 13);
  // Only the page shown counts, so the empty card can be lower than the chart.
  body_.set_vhomogeneous(false);
  // rebuild picks pages by widget, not by these names.
  body_.add(chartOverlay_, "chart");
  body_.add(spinner_, "loading");
  body_.add(emptyText_, "empty");
  card.pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  // show_all comes before rebuild, so the visibility that rebuild and showLayout set is the one
  // that lasts.
  card.show_all();
  rebuild();
}

AllocationDonutCard::~AllocationDonutCard() = default;

// The loader gets the same currency and rates, so averaged history records land in the same
// display currency as the live ones.
void AllocationDonutCard::setInputs(std::vector<Account> accounts, std::vector<InvestmentHolding> holdings,
                                    std::string currency, ExchangeRates rates) {
  accounts_ = std::move(accounts);
  holdings_ = std::move(holdings);
  currency_ = std::move(currency);
  rates_ = std::move(rates);
  history_.setDisplay(currency_, rates_);
  rebuild();
}

// This only forwards the choice. Nothing here rebuilds the card; that is left to the callback
// given to history_ in the constructor.
void AllocationDonutCard::showHistory(const std::optional<std::string>& key) { history_.choose(key); }

// The index is ignored; currentView reads it from the donut again.
void AllocationDonutCard::onTouched(int) { showSections(currentView()); }

std::string AllocationDonutCard::symbol() const { return ExchangeRateService::symbolFor(currency_); }

void AllocationDonutCard::rebuild() {
  // A non-null pointer means history records are used in place of the host's accounts and
  // holdings.
  const HistoryPositions* history = history_.positions();
  grouping_ = groupAllocation(side_, history ? history->accounts : accounts_, history ? history->holdings : holdings_,
                              currency_, rates_);
  // The grouping must be computed before this call, because showLayout and empty() both read it.
  showLayout();
  // On an empty grouping the card returns before the titles and the history button are updated;
  // the header is hidden anyway.
  if (empty()) {
    spinner_.stop();
    body_.set_visible_child(emptyText_);
    return;
  }
  const std::optional<std::string>& key = historyKey();
  historyButton_.setHistoryKey(key);
  liveTitle_.set_visible(!key);
  historyTitle_.set_visible(key.has_value());
  if (key) historyTitle_.set_text("History: " + *key);
  if (loading()) {
    spinner_.start();
    body_.set_visible_child(spinner_);
    return;
  }
  spinner_.stop();
  body_.set_visible_child(chartOverlay_);
  // One view is built; the legend and the total read it, and the sections take it last by move.
  AllocationView view = currentView();
  showLegend(view);
  showTotal(view);
  showSections(std::move(view));
}

void AllocationDonutCard::showLayout() {
  const bool isCompact = compact();
  // For example, compact and not empty gives 430, and wide and empty gives 200.
  setHeight(empty() ? (isCompact ? kCompactEmptyHeight : kWideEmptyHeight)
                    : (isCompact ? kCompactHeight : kWideHeight));
  header_.set_visible(!empty());
  for (Gtk::Label* title : {&liveTitle_, &historyTitle_}) setLabelFont(*title, isCompact ? 12 : 13, Pango::WEIGHT_SEMIBOLD);
  chartArea_.set_orientation(isCompact ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  // In wide layout the box is homogeneous, so donut and legend get equal widths.
  chartArea_.set_homogeneous(!isCompact);
  chartArea_.set_spacing(isCompact ? 0 : 8);
  // The donut expands only in wide layout. In compact layout it keeps the fixed height of
  // kCompactDonutHeight and the legend scroll takes the rest.
  chartArea_.child_property_expand(donut_) = !isCompact;
  donut_.set_size_request(-1, isCompact ? kCompactDonutHeight : -1);
  donut_.set_margin_bottom(isCompact ? 8 : 0);
  donut_.setHoleRadius(isCompact ? kCompactHole : kWideHole);
  totalLine_.set_visible(isCompact);
  wideTotal_.set_visible(!isCompact);
}

AllocationView AllocationDonutCard::currentView() const {
  return allocationView(side_, grouping_, donut_.touchedIndex(), symbol());
}

// The sections are moved in; the names are copied and set after them.
void AllocationDonutCard::showSections(AllocationView view) {
  donut_.setSections(std::move(view.sections));
  donut_.setSectionNames(view.sectionNames);
}

// Rows are reused. For example, with 5 rows and 3 keys the last 2 are handed to droppedRows_ and
// popped; with 3 rows and 5 keys, 2 managed rows are added and owned by legend_. Every row is then
// refilled in the current layout.
void AllocationDonutCard::showLegend(const AllocationView& view) {
  while (legendRows_.size() > view.legend.size()) {
    droppedRows_.drop(legend_, *legendRows_.back());
    legendRows_.pop_back();
  }
  while (legendRows_.size() < view.legend.size()) {
    legendRows_.push_back(Gtk::manage(new LegendRowBox()));
    legend_.pack_start(*legendRows_.back(), Gtk::PACK_SHRINK);
    legendRows_.back()->show();
  }
  for (std::size_t i = 0; i < legendRows_.size(); ++i) legendRows_[i]->fill(view.legend[i], compact());
}

// The compact line reads like "Total Assets · €5500"; the wide form puts the amount alone under
// its caption label.
void AllocationDonutCard::showTotal(const AllocationView& view) {
  totalLine_.set_text(allocationLook(side_).compactTotalCaption + view.total);
  totalAmount_.set_text(view.total);
}

}  // namespace vandrelle
