/*
 * Assembles the composition card: a header with two titles, the history button and two legend
 * keys; a body that shows either a spinner or a grid of the rings canvas and a scrollable legend;
 * and a summary bar of the asset and liability totals. All display state goes through rebuild,
 * which recomputes items_ from the history loader's positions when present, else the host's
 * records, then refreshes layout, spinner, rings, legend and summary in that order. rebuild runs
 * on setInputs, on the loader's, width watch's and theme's callbacks, and once at construction; a
 * ring touch refreshes only the rings. The card height is derived from the same header, body and
 * summary constants the layout applies.
 */
#include "app/widgets/charts/piggy_bank_chart.h"

#include <gtkmm/drawingarea.h>

#include <chrono>
#include <functional>

#include "app/widgets/theme_host.h"
#include "app/widgets/charts/chart_texts.h"
#include "app/widgets/charts/composition_history_variant.h"
#include "app/widgets/charts/composition_rings.h"
#include "app/widgets/charts/legend_scroll.h"
#include "platform/ui/cairo_shapes.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr EntranceMotion kPiggyEntrance{.delay = std::chrono::milliseconds(0),
                                   .duration = std::chrono::milliseconds(500),
                                   .slideY = 0.1};
constexpr double kPiggyCornerRadius = 24;
constexpr int kPiggySpacing = 12;
// The compact header is taller because showLayout stacks the titles above the controls there,
// while the wide header keeps them on one line.
constexpr int kCompactHeaderHeight = 52;
constexpr int kWideHeaderHeight = 28;
constexpr int kSummaryHeight = 60;
// Rings and legend share the body in parts (6 : 4 compact, 5 : 3 wide) of a
// homogeneous grid; the gap between them is split across the two margins so
// that each keeps its share of what the gap leaves.
constexpr int kCompactRingsParts = 6;
constexpr int kCompactLegendParts = 4;
constexpr int kWideRingsParts = 5;
constexpr int kWideLegendParts = 3;
// The margins share each gap in proportion to the parts: compact 10 × 6/10 = 6 and 10 × 4/10 = 4;
// wide 12 × 5/8 = 7.5 and 12 × 3/8 = 4.5, kept whole as 8 and 4.
constexpr int kCompactRingsMargin = 6;   // of the 10-pixel gap
constexpr int kCompactLegendMargin = 4;
constexpr int kWideRingsMargin = 8;      // of the 12-pixel gap (7.5 : 4.5)
constexpr int kWideLegendMargin = 4;

// Sums the card's rows: two paddings, header, body, summary and the two spacings between the three
// rows. Wide: 28 + 280 + 60 + 24 = 392 plus the paddings; compact: 52 + 420 + 60 + 24 = 556 plus
// the paddings.
int cardHeight(bool compact) {
  const int header = compact ? kCompactHeaderHeight : kWideHeaderHeight;
  const int body = compact ? PiggyBankChart::kCompactBodyHeight : PiggyBankChart::kWideBodyHeight;
  return 2 * GlassCard::kDefaultPadding + header + body + kSummaryHeight + 2 * kPiggySpacing;
}

// A rounded square in the colour `colorOf` gives when it is drawn, so a key
// follows the theme.
Gtk::DrawingArea& square(int side, double radius, std::function<Color()> colorOf) {
  auto* made = Gtk::manage(new Gtk::DrawingArea());
  made->set_size_request(side, side);
  made->set_valign(Gtk::ALIGN_CENTER);
  // side, radius and colorOf are captured by value because the area is drawn long after this call
  // returns; returning true ends draw handling for the area after the fill.
  made->signal_draw().connect([side, radius, colorOf](const Cairo::RefPtr<Cairo::Context>& cr) {
    roundedRectangle(cr, 0, 0, side, side, radius);
    const Color color = colorOf();
    cr->set_source_rgba(color.r(), color.g(), color.b(), color.a());
    cr->fill();
    return true;
  });
  return *made;
}

// The label is managed, so the container it is packed into takes ownership; every caller packs it
// at once.
Gtk::Label& piggyLabel(const std::string& text, const char* name, const std::string& css) {
  auto* made = Gtk::manage(new Gtk::Label(text));
  made->set_name(name);
  made->set_xalign(0);
  addWidgetCss(*made, css);
  return *made;
}

// The square is 10 px with 3 px corners; the accessible name is the label text alone, without the
// colour.
Gtk::Box& legendKey(const char* name, const std::string& text, std::function<Color()> color) {
  auto* key = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 5));
  key->set_name(name);
  key->pack_start(square(10, 3, color), Gtk::PACK_SHRINK);
  key->pack_start(piggyLabel(text, "legend_key_label", "font-size: 11px; color: @vd_textSecondary;"), Gtk::PACK_SHRINK);
  key->get_accessible()->set_name(text);
  return *key;
}

}  // namespace

// Members are built in their declaration order, so the loader, history button and rings canvas
// exist before compactWatch_. The loader's, watch's and theme's callbacks all lead to rebuild,
// while the history button's leads to showHistory.
PiggyBankChart::PiggyBankChart(const ScreenContext& context)
    : ChartCard("Net worth composition panel", cardHeight(false), kPiggyEntrance, kPiggyCornerRadius),
      history_(context.container(), CompositionHistoryVariant::instance(), [this] { rebuild(); }),
      historyButton_(context.modalHost(), [this](const std::optional<std::string>& key) { showHistory(key); }),
      rings_(card()),
      compactWatch_(*this, kCompositionCompactWidth, [this](bool) { rebuild(); }) {
  set_name("piggy_bank_chart");
  GlassCard& card = this->card();
  card.set_spacing(kPiggySpacing);

  liveTitle_.set_name("chart_title");
  historyTitle_.set_name("history_title");
  // Both titles are no-show-all so card.show_all below leaves them alone; rebuild makes exactly
  // one of them visible.
  for (Gtk::Label* title : {&liveTitle_, &historyTitle_}) {
    title->set_xalign(0);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_no_show_all(true);
    titles_.pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  }
  addWidgetCss(liveTitle_, "font-size: 13px; font-weight: 600; color: @vd_textSecondary;");
  addWidgetCss(historyTitle_, "font-size: 13px; font-weight: 600; color: @vd_primary;");
  historyButton_.follow(context.container());
  controls_.pack_start(historyButton_, Gtk::PACK_SHRINK);
  // The keys read index 0 of the asset palette and of the liability palette (the latter based on
  // the theme's danger colour) on each draw.
  keys_.pack_start(legendKey("legend_key_assets", "Assets", [] { return compositionAssetColor(0); }),
                   Gtk::PACK_SHRINK);
  keys_.pack_start(legendKey("legend_key_liabilities", "Liabilities",
                             [] { return compositionLiabilityColor(0, ThemeHost::instance().colors().danger); }),
                   Gtk::PACK_SHRINK);
  controls_.pack_end(keys_, Gtk::PACK_SHRINK);
  header_.pack_start(titles_, Gtk::PACK_SHRINK);
  header_.pack_start(controls_, Gtk::PACK_SHRINK);
  card.pack_start(header_, Gtk::PACK_SHRINK);

  body_.set_name("composition_body");
  spinner_.set_name("chart_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.get_accessible()->set_name("Loading");
  // No-show-all keeps the spinner out of card.show_all; rebuild alone decides its visibility.
  spinner_.set_no_show_all(true);
  rings_.set_name("composition_rings");
  rings_.signalTouched().connect([this](int asset, int liability) { onTouched(asset, liability); });
  legend_.set_name("composition_legend");
  holdLegend(legendScroll_, legend_);
  // Homogeneous rows and columns give every grid cell the same size, so the attach spans in
  // showLayout become the 6 : 4 and 5 : 3 shares of the body.
  content_.set_row_homogeneous(true);
  content_.set_column_homogeneous(true);
  body_.pack_start(spinner_, Gtk::PACK_EXPAND_WIDGET);
  body_.pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  card.pack_start(body_, Gtk::PACK_SHRINK);

  addWidgetCss(summary_, "background-color: @vd_surfaceRaised; border-radius: 14px; padding: 10px 8px;");
  summary_.set_size_request(-1, kSummaryHeight);
  summaryDivider_.set_size_request(1, 28);
  summaryDivider_.set_valign(Gtk::ALIGN_CENTER);
  addWidgetCss(summaryDivider_, "background-color: @vd_divider;");
  // Both summary halves are set up by one loop over this table; the horizontal size group gives
  // the two halves the same width request.
  const struct {
    Gtk::Box* half;
    const char* name;
    Gtk::Label* caption;
    Gtk::Label* amount;
  } halves[] = {{&summaryAssets_, "summary_assets", &assetsCaption_, &assetsAmount_},
                {&summaryLiabilities_, "summary_liabilities", &liabilitiesCaption_, &liabilitiesAmount_}};
  for (const auto& half : halves) {
    half.half->set_name(half.name);
    half.caption->set_name("summary_caption");
    half.amount->set_name("summary_amount");
    addWidgetCss(*half.caption, "font-size: 11px; font-weight: 500; color: @vd_textSecondary;");
    half.half->pack_start(*half.caption, Gtk::PACK_SHRINK);
    half.half->pack_start(*half.amount, Gtk::PACK_SHRINK);
    half.half->set_valign(Gtk::ALIGN_CENTER);
    summaryHalves_->add_widget(*half.half);
  }
  addWidgetCss(assetsAmount_, "font-size: 15px; font-weight: 800; color: @vd_inkSuccess;");
  addWidgetCss(liabilitiesAmount_, "font-size: 15px; font-weight: 800; color: @vd_inkDanger;");
  summary_.pack_start(summaryAssets_, Gtk::PACK_EXPAND_WIDGET);
  summary_.pack_start(summaryDivider_, Gtk::PACK_SHRINK);
  summary_.pack_start(summaryLiabilities_, Gtk::PACK_EXPAND_WIDGET);
  card.pack_start(summary_, Gtk::PACK_SHRINK);
  // Shows everything packed so far except the widgets set no-show-all (the titles and the
  // spinner).
  card.show_all();
  // The first liability colour is the theme's.
  themeChanged_ = ThemeHost::instance().signalChanged().connect([this] { rebuild(); });
  // The first rebuild fills items, titles, layout and texts; until setInputs is called it works on
  // empty records, no rates and "EUR".
  rebuild();
}

// The theme signal holds a handler calling rebuild on this card, so it is disconnected before the
// members go away.
PiggyBankChart::~PiggyBankChart() { themeChanged_.disconnect(); }

void PiggyBankChart::setInputs(std::vector<Account> accounts, std::vector<InvestmentHolding> holdings,
                               std::string currency, ExchangeRates rates) {
  // Inputs are stored even while history is shown; the loader gets the new currency and rates so
  // its loaded records are converted with them, and rebuild still prefers the history positions
  // over these records.
  accounts_ = std::move(accounts);
  holdings_ = std::move(holdings);
  currency_ = std::move(currency);
  rates_ = std::move(rates);
  history_.setDisplay(currency_, rates_);
  rebuild();
}

void PiggyBankChart::showHistory(const std::optional<std::string>& key) { history_.choose(key); }

// A repeat of the touched pair changes nothing and skips the canvas update; both indices start at
// -1, the untouched state.
void PiggyBankChart::onTouched(int asset, int liability) {
  if (asset == touchedAsset_ && liability == touchedLiability_) return;
  touchedAsset_ = asset;
  touchedLiability_ = liability;
  showRings();
}

// Looked up on every call from currency_, so a changed currency shows on the next refresh.
std::string PiggyBankChart::symbol() const { return ExchangeRateService::symbolFor(currency_); }

void PiggyBankChart::rebuild() {
  // A non-null pointer means a past month or range is shown; its accounts and holdings then
  // replace the host's, while currency, rates and the theme's danger colour are always the current
  // ones.
  const HistoryPositions* shown = history_.positions();
  items_ = compositionItems(shown ? shown->accounts : accounts_, shown ? shown->holdings : holdings_, currency_,
                            rates_, ThemeHost::instance().colors().danger);
  historyButton_.setHistoryKey(history_.historyKey());
  const auto& key = history_.historyKey();
  // Exactly one title shows: the live one without a key, else the history one, e.g. "History: "
  // followed by the key.
  liveTitle_.set_visible(!key);
  historyTitle_.set_visible(key.has_value());
  if (key) historyTitle_.set_text("History: " + *key);
  showLayout();
  // While loading, only the spinner shows in the body; rings and legend are still refreshed from
  // items_ below, and the summary bar outside the body stays visible.
  spinner_.set_visible(loading());
  content_.set_visible(!loading());
  if (loading()) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  showRings();
  showLegend();
  showSummary();
}

// Runs on every rebuild, so a change of width class reported by compactWatch_ re-arranges the
// header and grid.
void PiggyBankChart::showLayout() {
  const bool isCompact = compact();
  setHeight(cardHeight(isCompact));
  header_.set_orientation(isCompact ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  header_.child_property_expand(titles_) = !isCompact;
  header_.child_property_expand(controls_) = isCompact;
  header_.child_property_fill(titles_) = true;
  header_.child_property_fill(controls_) = true;
  header_.set_size_request(-1, isCompact ? kCompactHeaderHeight : kWideHeaderHeight);
  body_.set_size_request(-1, isCompact ? kCompactBodyHeight : kWideBodyHeight);
  // Both children are taken out first because a widget can be attached only while it has no
  // parent; all four margins are zeroed so the other layout's margins do not linger.
  if (rings_.get_parent()) content_.remove(rings_);
  if (legendScroll_.get_parent()) content_.remove(legendScroll_);
  rings_.set_margin_bottom(0);
  rings_.set_margin_end(0);
  legendScroll_.set_margin_top(0);
  legendScroll_.set_margin_start(0);
  // Compact: one column, rings over rows 0–5 and legend over rows 6–9, so the 420 body splits
  // about 252 and 168 before margins. Wide: one row, rings over columns 0–4 and legend over
  // columns 5–7.
  if (isCompact) {
    content_.attach(rings_, 0, 0, 1, kCompactRingsParts);
    content_.attach(legendScroll_, 0, kCompactRingsParts, 1, kCompactLegendParts);
    rings_.set_margin_bottom(kCompactRingsMargin);
    legendScroll_.set_margin_top(kCompactLegendMargin);
  } else {
    content_.attach(rings_, 0, 0, kWideRingsParts, 1);
    content_.attach(legendScroll_, kWideRingsParts, 0, kWideLegendParts, 1);
    rings_.set_margin_end(kWideRingsMargin);
    legendScroll_.set_margin_start(kWideLegendMargin);
  }
  // show_all on the legend scroll shows its rows as well; the rings need only the canvas itself.
  rings_.show();
  legendScroll_.show_all();
}

// Passes the touched indices with the items so the canvas can mark the touched sections; the
// accessible name carries the net total with the symbol.
void PiggyBankChart::showRings() {
  rings_.setItems(items_, touchedAsset_, touchedLiability_, symbol());
  rings_.get_accessible()->set_name("Net worth composition chart, Total " + symbol() +
                                    groupedWholeText(items_.net()));
}

void PiggyBankChart::showLegend() {
  // Rows of the previous legend are passed to droppedRows_.dropAll before the new rows are packed.
  droppedRows_.dropAll(legend_);
  for (const auto& row : compositionLegend(items_, symbol())) {
    switch (row.kind) {
      case CompositionLegendRow::Kind::kCaption: {
        auto& caption = piggyLabel(row.text, "legend_caption", "font-size: 10px; font-weight: 700; color: @vd_textSecondary;");
        // The liabilities caption gets 12 px of room only when asset rows sit above it; with no
        // assets it opens the legend.
        if (row.text == "LIABILITIES" && !items_.assets.empty()) caption.set_margin_top(12);
        caption.show();
        legend_.pack_start(caption, Gtk::PACK_SHRINK);
        break;
      }
      case CompositionLegendRow::Kind::kItem: {
        auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
        line->set_name("legend_row");
        // The row's colour is captured as a fixed value, so unlike the header keys it changes only
        // when the legend is rebuilt, which the theme signal also triggers.
        line->pack_start(square(6, 1, [color = row.color] { return color; }), Gtk::PACK_SHRINK);
        auto& name = piggyLabel(row.text, "legend_name", "font-size: 10px; color: @vd_textPrimary;");
        name.set_ellipsize(Pango::ELLIPSIZE_END);
        line->pack_start(name, Gtk::PACK_EXPAND_WIDGET);
        line->pack_end(piggyLabel(row.figures, "legend_figures", "font-size: 9px; color: @vd_textSecondary;"),
                       Gtk::PACK_SHRINK);
        // Screen readers get the name and the figures as one string.
        line->get_accessible()->set_name(row.text + " " + row.figures);
        line->show_all();
        legend_.pack_start(*line, Gtk::PACK_SHRINK);
        break;
      }
      case CompositionLegendRow::Kind::kMore: {
        auto& more = piggyLabel(row.text, "legend_more", "font-size: 9px; font-style: italic; color: @vd_textSecondary;");
        more.show();
        legend_.pack_start(more, Gtk::PACK_SHRINK);
        break;
      }
    }
  }
}

// Each total is the symbol followed by the grouped whole amount; the accessible names put the
// caption in front, e.g. "Assets " and then the amount text.
void PiggyBankChart::showSummary() {
  assetsAmount_.set_text(symbol() + groupedWholeText(items_.assetTotal));
  liabilitiesAmount_.set_text(symbol() + groupedWholeText(items_.liabilityTotal));
  summaryAssets_.get_accessible()->set_name("Assets " + assetsAmount_.get_text());
  summaryLiabilities_.get_accessible()->set_name("Liabilities " + liabilitiesAmount_.get_text());
}

}  // namespace vandrelle
