/*
 * Builds the net worth card and redraws it from a small set of state. The constructor assembles
 * the header, range chips, line canvas, slider and empty text inside a stack. It then routes every
 * source of change to `rebuild`: `setSeries`, a chip, the slider, the shared filter and accounts
 * providers, and the compact-width watch. `rebuild` parses the series into sorted months, asks
 * `networth::chartWindow` for the visible slice, and refreshes the header, filter menu, chips,
 * slider and line from `shown_`. `applyLook` runs separately, on theme or width changes.
 * `settingSlider_` keeps the slider's own updates from looping back into `rebuild`.
 */
#include "app/widgets/charts/net_worth_chart.h"

#include <gtkmm/cssprovider.h>

#include "app/widgets/theme_host.h"
#include "app/providers/providers.h"
#include "app/services/market/exchange_rate_service.h"
#include "app/widgets/charts/chart_texts.h"
#include "platform/ui/screen_css.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

using std::chrono::milliseconds;

// Only the duration and slide are used here; each chart supplies its own delay from `Inputs`.
constexpr EntranceMotion kNetWorthEntrance{.duration = milliseconds(500), .slideY = 0.05};
// `rebuild` chooses among these heights by compact width and by whether any month is readable.
constexpr int kChartCompactHeight = 460;
constexpr int kChartWideHeight = 390;
constexpr int kChartCompactEmptyHeight = 300;
constexpr int kChartWideEmptyHeight = 360;
constexpr int kCompactFilterWidth = 150;
constexpr int kWideFilterWidth = 170;
constexpr int kFilterHeight = 34;
// Handed to the canvas as the curve's smoothing in `applyLook`.
constexpr double kSmoothness = 0.2;

// Some classes named here are added from code: chips get `nw-chip` and `selected`, the badge gets
// `rising` or `falling`, and the headline value gets `compact`.
const ScreenRules kNetWorthChartRules(
      "button.nw-chip { background-image: none; background-color: @vd_surfaceRaised; box-shadow: none;"
      "  text-shadow: none; border: 1px solid @vd_border; border-radius: 16px; padding: 4px 14px;"
      "  min-height: 0; transition: all 150ms linear; }"
      "button.nw-chip label { color: @vd_textSecondary; font-size: 12px; font-weight: 600;"
      "  transition: all 150ms linear; }"
      "button.nw-chip.selected { background-color: alpha(@vd_primary, 0.2); border-color: @vd_primary; }"
      "button.nw-chip.selected label { color: @vd_inkPrimary; }"
      "button.nw-filter { background-image: none; background-color: @vd_surfaceRaised; box-shadow: none;"
      "  text-shadow: none; border: 1px solid @vd_border; border-radius: 10px; padding: 0 8px 0 12px; }"
      "button.nw-filter label { color: @vd_textPrimary; font-size: 12px; font-weight: 600; }"
      "button.nw-filter label.nw-filter-arrow { color: @vd_primary; }"
      "popover.nw-filter-menu { background-color: @vd_surfaceRaised; border-radius: 12px;"
      "  border: 1px solid @vd_border; padding: 6px 0; }"
      "popover.nw-filter-menu button.nw-filter-choice { background-image: none; background-color: transparent;"
      "  box-shadow: none; text-shadow: none; border: none; border-radius: 0; padding: 8px 16px; }"
      "popover.nw-filter-menu button.nw-filter-choice:hover { background-color: alpha(@vd_primary, 0.12); }"
      "popover.nw-filter-menu button.nw-filter-choice label { color: @vd_textPrimary; font-size: 12px;"
      "  font-weight: 600; }"
      "popover.nw-filter-menu button.nw-filter-choice.selected label { color: @vd_primary; }"
      "scale.nw-slider trough { min-height: 3px; border: none; background-image: none;"
      "  background-color: alpha(@vd_primary, 0.24); border-radius: 2px; }"
      "scale.nw-slider highlight { min-height: 3px; border: none; background-image: none;"
      "  background-color: @vd_primary; border-radius: 2px; }"
      "scale.nw-slider slider { min-width: 14px; min-height: 14px; margin: -6px; border-radius: 7px;"
      "  border: none; box-shadow: none; background-image: none; background-color: @vd_primary; }"
      ".nw-latest { font-size: 22px; font-weight: 800; color: @vd_textPrimary; }"
      ".nw-latest.compact { font-size: 20px; }"
      ".nw-badge { border-radius: 10px; padding: 2px 8px; font-size: 12px; font-weight: 700; }"
      ".nw-badge.rising { color: @vd_inkSuccess; background-color: alpha(@vd_success, 0.15); }"
      ".nw-badge.falling { color: @vd_inkDanger; background-color: alpha(@vd_danger, 0.15); }");

// The chart's pieces that live outside its own style (the pop-up is a window
// of its own; the chips and the slider style inner nodes): one rule set on
// the screen, installed at start.
void styleNetWorthCharts() {
  // Runs from every chart's constructor.
  kNetWorthChartRules.install();
}

// Adds or removes a style class, so callers can mirror a boolean in one call.
void setClass(Gtk::Widget& widget, const char* name, bool on) {
  auto style = widget.get_style_context();
  if (on) {
    style->add_class(name);
  } else {
    style->remove_class(name);
  }
}

}  // namespace

// `compactWatch_` is declared last, so it is built after every widget it refreshes. A width change
// redoes both the look (line width, label bands) and the heights and header in `rebuild`.
NetWorthChart::NetWorthChart(const ScreenContext& context, Inputs inputs)
    : ChartCard(inputs.title + " chart", kChartWideHeight,
                EntranceMotion{.delay = inputs.entranceDelay, .duration = kNetWorthEntrance.duration, .slideY = kNetWorthEntrance.slideY}),
      container_(context.container()),
      inputs_(std::move(inputs)),
      filterMenu_([this](const std::string& value) { onFilterPicked(value); }),
      compactWatch_(*this, kChartCompactWidth, [this](bool) {
        applyLook();
        rebuild();
      }) {
  set_name("net_worth_chart");
  styleNetWorthCharts();
  // All of the content goes into the inner card that `ChartCard` provides.
  GlassCard& card = this->card();

  title_.set_name("chart_title");
  title_.set_text(inputs_.title);
  subtitle_.set_name("chart_subtitle");
  latestValue_.set_name("latest_value");
  changeBadge_.set_name("change_badge");
  for (Gtk::Label* label : {&title_, &subtitle_}) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
  }
  addWidgetCss(title_, "font-size: 13px; font-weight: 700; color: @vd_textSecondary;");
  addWidgetCss(subtitle_, "font-size: 12px; color: @vd_textSecondary;");
  changeBadge_.get_style_context()->add_class("nw-badge");
  changeBadge_.set_valign(Gtk::ALIGN_CENTER);
  latestValue_.set_xalign(0);
  // The header gives way before the drop-down does on a narrow window.
  latestValue_.set_ellipsize(Pango::ELLIPSIZE_END);
  latestValue_.get_style_context()->add_class("nw-latest");
  valueRow_.pack_start(latestValue_, Gtk::PACK_SHRINK);
  changeBadge_.set_ellipsize(Pango::ELLIPSIZE_END);
  valueRow_.pack_start(changeBadge_, Gtk::PACK_SHRINK);
  headline_.pack_start(title_, Gtk::PACK_SHRINK);
  headline_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  headline_.pack_start(valueRow_, Gtk::PACK_SHRINK);
  header_.pack_start(headline_, Gtk::PACK_EXPAND_WIDGET);
  filterMenu_.set_valign(Gtk::ALIGN_CENTER);
  // With no-show-all set, the later `show_all` leaves the menu hidden when the filter is off; in
  // that case it is not packed at all.
  filterMenu_.set_no_show_all(!inputs_.showFilter);
  if (inputs_.showFilter) header_.pack_end(filterMenu_, Gtk::PACK_SHRINK);
  chart_.pack_start(header_, Gtk::PACK_SHRINK);

  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    Gtk::Button& chip = chipButtons_[i];
    const std::string range = kRanges[i];
    chip.set_label(range);
    chip.set_name("range_chip_" + range);
    chip.get_style_context()->add_class("nw-chip");
    chip.get_accessible()->set_name(range);
    // Each chip captures its own range text by value.
    chip.signal_clicked().connect([this, range] { chooseRange(range); });
    chips_.pack_start(chip, Gtk::PACK_SHRINK);
  }
  // The chips scroll sideways when they do not fit, and never vertically.
  chipScroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  chipScroll_.set_overlay_scrolling(true);
  chipScroll_.add(chips_);
  chart_.pack_start(chipScroll_, Gtk::PACK_SHRINK);

  canvas_.set_name("line_chart");
  chart_.pack_start(canvas_, Gtk::PACK_EXPAND_WIDGET);

  caption_.set_name("window_caption");
  addWidgetCss(caption_, "font-size: 11px; color: @vd_textSecondary;");
  slider_.set_name("window_slider");
  slider_.get_style_context()->add_class("nw-slider");
  slider_.set_draw_value(false);
  slider_.get_accessible()->set_name("Window end");
  // This signal also fires on programmatic changes; `onSliderMoved` ignores those while
  // `settingSlider_` is set.
  slider_.signal_value_changed().connect([this] { onSliderMoved(); });
  sliderBox_.pack_start(caption_, Gtk::PACK_SHRINK);
  sliderBox_.pack_start(slider_, Gtk::PACK_SHRINK);
  // `show_all` skips this box and its children. The two children are therefore shown here, and
  // `showSlider` reveals the whole box only when the window can move.
  sliderBox_.set_no_show_all(true);
  caption_.show();
  slider_.show();
  chart_.pack_start(sliderBox_, Gtk::PACK_SHRINK);

  emptyText_.set_name("empty_text");
  emptyText_.set_text("No data yet");
  addWidgetCss(emptyText_, "font-size: 14px; color: @vd_textSecondary;");
  // The stack switches between the chart page and the empty text; `rebuild` picks the page.
  body_.add(chart_, "chart");
  body_.add(emptyText_, "empty");
  card.pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  card.show_all();

  if (inputs_.showFilter) {
    // A change in either provider reruns `rebuild`, which rereads the filter label and the menu
    // choices.
    filterWatch_ = container_.watch(netWorthFilterProvider, [this] { rebuild(); });
    accountsWatch_ = container_.watch(accountsProvider, [this] { rebuild(); });
  }
  applyLook();
  // This is a plain connection, so the destructor disconnects it before the members the handler
  // uses are gone.
  themeChanged_ = ThemeHost::instance().signalChanged().connect([this] { applyLook(); });
  rebuild();
}

NetWorthChart::~NetWorthChart() { themeChanged_.disconnect(); }

// `range_` and `windowEnd_` are kept; `chartWindow` clamps the old end to the new length.
void NetWorthChart::setSeries(std::vector<ReportRow> series, std::string currency) {
  inputs_.series = std::move(series);
  inputs_.currency = std::move(currency);
  rebuild();
}

void NetWorthChart::chooseRange(const std::string& range) {
  range_ = range;
  // The end becomes the latest month as an absolute index rather than none, so a series that later
  // grows keeps this window. With no months it stays none.
  windowEnd_ = months_.empty() ? std::nullopt : std::optional<int>(static_cast<int>(months_.size()) - 1);
  rebuild();
}

void NetWorthChart::slideTo(double sliderValue) {
  // Without a movable window there is nothing to slide.
  if (months_.empty() || !window_.slider) return;
  windowEnd_ = networth::windowEndAt(sliderValue, window_);
  rebuild();
}

void NetWorthChart::onSliderMoved() {
  // Only user moves reach `slideTo`; updates made by `showSlider` are skipped.
  if (!settingSlider_) slideTo(slider_.get_value());
}

void NetWorthChart::onFilterPicked(const std::string& value) {
  // Only writes the shared filter. When `filterWatch_` exists, the change comes back through it.
  netWorthFilterProvider.notifierIn(container_).setState(filterForChoice(value, accounts()));
}

NetWorthFilter NetWorthChart::filter() const {
  return inputs_.showFilter ? container_.read(netWorthFilterProvider) : NetWorthFilter::all();
}

// The list is empty until the accounts provider has a value, and always empty without the filter.
std::vector<Account> NetWorthChart::accounts() const {
  if (!inputs_.showFilter) return {};
  const auto* accounts = container_.read(accountsProvider).valueOrNull();
  return accounts ? *accounts : std::vector<Account>{};
}

std::string NetWorthChart::symbol() const { return ExchangeRateService::symbolFor(inputs_.currency); }

void NetWorthChart::rebuild() {
  // The series is reparsed on every rebuild, so each new series is filtered and sorted here.
  months_ = networth::readableMonths(inputs_.series);
  const bool isCompact = compact();
  // The header, slider and line all read the front or back of `shown_`, so the empty case returns
  // before reaching them.
  if (months_.empty()) {
    shown_.clear();
    setHeight(isCompact ? kChartCompactEmptyHeight : kChartWideEmptyHeight);
    body_.set_visible_child(emptyText_);
    return;
  }
  setHeight(isCompact ? kChartCompactHeight : kChartWideHeight);
  body_.set_visible_child(chart_);
  // Example: with 20 months, range "6M" and no end, the window is 14..19 and `shown_` holds those
  // 6 months.
  window_ = networth::chartWindow(static_cast<int>(months_.size()), range_, windowEnd_);
  shown_.assign(months_.begin() + window_.start, months_.begin() + window_.end + 1);
  showHeader();
  showFilterMenu();
  showChips();
  showSlider();
  showLine();
}

void NetWorthChart::showHeader() {
  const bool isCompact = compact();
  if (inputs_.subtitle) {
    subtitle_.set_text(*inputs_.subtitle);
  } else {
    // A given subtitle wins. Otherwise the line shows the filter's label, or nothing without the
    // filter.
    subtitle_.set_text(inputs_.showFilter ? filter().label() : "");
  }
  setClass(latestValue_, "compact", isCompact);
  latestValue_.set_text(amountText(symbol(), shown_.back().value));
  // The change runs from the first to the last month shown, not over the whole series.
  const networth::ChangeBadge badge = networth::changeBadge(shown_.front().value, shown_.back().value);
  changeBadge_.set_text(badge.text);
  setClass(changeBadge_, "rising", badge.rising);
  setClass(changeBadge_, "falling", !badge.rising);
}

void NetWorthChart::showFilterMenu() {
  if (!inputs_.showFilter) return;
  filterMenu_.set_size_request(compact() ? kCompactFilterWidth : kWideFilterWidth, kFilterHeight);
  std::vector<FilterChoice> choices = filterChoices(accounts());
  const std::string selected = selectedFilterValue(filter(), choices);
  filterMenu_.showChoices(std::move(choices), selected);
}

void NetWorthChart::showChips() {
  for (std::size_t i = 0; i < kRanges.size(); ++i) setClass(chipButtons_[i], "selected", range_ == kRanges[i]);
}

void NetWorthChart::showSlider() {
  sliderBox_.set_visible(window_.slider);
  if (!window_.slider) return;
  caption_.set_text(networth::windowCaption(shown_));
  // `set_range` and `set_value` may both emit value_changed. The flag stops that from calling
  // `slideTo`, which would rebuild inside a rebuild and could overwrite `windowEnd_` with a
  // clamped value.
  settingSlider_ = true;
  slider_.set_range(window_.sliderMin, window_.sliderMax);
  // There is one increment per slider division, so arrow and page steps land on the notches that
  // `windowEndAt` snaps to.
  const double step = static_cast<double>(window_.sliderMax - window_.sliderMin) / window_.divisions;
  slider_.set_increments(step, step);
  slider_.set_value(window_.end);
  settingSlider_ = false;
}

void NetWorthChart::showLine() {
  const networth::ValueAxis axis = networth::valueAxis(shown_);
  LineChartData data;
  // The x positions are indices within the window, so the bounds run from 0 to the last index.
  for (std::size_t i = 0; i < shown_.size(); ++i) data.points.push_back({static_cast<double>(i), shown_[i].value});
  data.bounds = {0, static_cast<double>(shown_.size() - 1), axis.min, axis.max};
  data.valueStep = axis.step;
  data.positionStep = networth::monthLabelStep(static_cast<int>(shown_.size()));
  if (axis.showsZero) data.markedValue = 0;
  data.valueLabel = [step = axis.step](double value) { return networth::formatAxisValue(value, step); };
  // Captures a copy of the months, so the labels match the data handed to the canvas.
  data.positionLabel = [window = shown_](double position) { return networth::monthLabelAt(position, window); };
  const LineChartData& current = canvas_.painter().data();
  if (current.points == data.points && current.bounds == data.bounds) return;  // nothing moved: no change to play
  canvas_.setData(std::move(data));
}

void NetWorthChart::applyLook() {
  const AppThemeColors& colors = ThemeHost::instance().colors();
  const bool isCompact = compact();
  // The line width, left band and label size shrink when compact.
  canvas_.setLook({
      .line = colors.primary,
      .lineWidth = isCompact ? 2.5 : 3.0,
      .smoothness = kSmoothness,
      .fill = true,
      .fillTop = colors.primary.withOpacity(0.24),
      .fillBottom = colors.primary.withOpacity(0.02),
      .valueGrid = colors.divider.withOpacity(0.14),
      .positionGrid = colors.divider.withOpacity(0.08),
      .markLine = colors.textSecondary.withOpacity(0.22),
      .leftBand = isCompact ? 44.0 : 52.0,
      .bottomBand = 32,
      .valueLabelColor = colors.textSecondary,
      .positionLabelColor = colors.textSecondary,
      .labelSize = isCompact ? 9.0 : 10.0,
  });
  canvas_.setTooltip({.box = colors.surfaceRaised, .text = colors.textPrimary, .indicator = colors.primary,
                      .dotRing = colors.surface},
                     [this](int index) {
                       // The tooltip reads `shown_` at hover time, so an index outside the current
                       // window gets no lines.
                       if (index < 0 || index >= static_cast<int>(shown_.size())) return std::vector<std::string>{};
                       return networth::pointTooltip(shown_[static_cast<std::size_t>(index)], symbol());
                     });
}

}  // namespace vandrelle
