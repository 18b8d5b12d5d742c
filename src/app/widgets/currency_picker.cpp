/*
 * Builds the currency sheet: a title over a scroller whose list box rebuildList fills from the
 * currency table and the starred codes read from the provider container. Each row joins an
 * InteractiveGlow face, whose click passes the code to onPick_, with a star button that toggles
 * the code through the provider's notifier. The watch set up in the constructor then queues a
 * rebuild. starredShown_ keeps the starred codes actually shown, in table order, and listedCodes
 * derives the full row order from it. showCurrencyPicker wraps a new picker in a sheet modal whose
 * answer is the picked code.
 */
#include "app/widgets/currency_picker.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/separator.h>

#include <algorithm>

#include "app/models/currency.h"
#include "app/providers/starred_currencies_provider.h"
#include "app/widgets/interactive_glow.h"
#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kStarIcon = 0xE838;         // star
constexpr std::uint32_t kStarOutlineIcon = 0xE83A;  // star_border
constexpr std::uint32_t kTickIcon = 0xE5CA;         // check
constexpr double kRowRadius = 12;
constexpr int kPickerRowSpacing = 16;
constexpr int kPickerIconSize = 24;

// A linear scan; rebuildList calls it once per table currency per pass, so a rebuild costs the
// table size times the starred count.
bool contains(const std::vector<std::string>& codes, const std::string& code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Managed, so the box that packs the label owns it; xalign 0 keeps flags, names and captions flush
// left.
Gtk::Label& currencyRowLabel(const std::string& text, const char* styleClass) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(0);
  return *label;
}

}  // namespace

CurrencyPicker::CurrencyPicker(ProviderContainer& container, std::string selectedCode,
                               std::function<void(std::string)> onPick)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      container_(container),
      selectedCode_(std::move(selectedCode)),
      onPick_(std::move(onPick)),
      title_("Select Currency"),
      list_(Gtk::ORIENTATION_VERTICAL) {
  set_name("currency_picker");
  get_style_context()->add_class("bottom-sheet");
  get_style_context()->add_class("currency-picker");
  set_valign(Gtk::ALIGN_END);

  title_.set_name("picker_title");
  title_.get_style_context()->add_class("picker-title");
  title_.set_xalign(0);
  pack_start(title_, Gtk::PACK_SHRINK);

  list_.set_name("currency_list");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(list_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);

  // A star's click changes the list that holds the star: rebuild after the
  // click, before the next frame is drawn.
  starredWatch_ = container_.watch(starredCurrenciesProvider, [this] {
    // Each notification queues its own idle callback, so two toggles before it runs rebuild twice;
    // both passes read the current starred set and end the same.
    Glib::signal_idle().connect_once(sigc::mem_fun(*this, &CurrencyPicker::rebuildList), Glib::PRIORITY_HIGH_IDLE);
  });
  // Filled now rather than on idle, so show_all and listedCodes see the rows as soon as the
  // constructor returns.
  rebuildList();
  show_all();
}

CurrencyPicker::~CurrencyPicker() {
  starredWatch_.disconnect();
}

int CurrencyPicker::panelHeight(int windowHeight) {
  return WindowHeightShare::heightIn(windowHeight, kHeightShare, kTopGap);
}

std::vector<std::string> CurrencyPicker::listedCodes() const {
  // Starred codes come first, then every other table code, the same order rebuildList packs rows
  // in: starred {GBP} over a table of EUR, GBP, USD gives GBP, EUR, USD.
  std::vector<std::string> codes = starredShown_;
  for (const Currency& currency : Currency::currencies())
    if (!contains(starredShown_, currency.code())) codes.push_back(currency.code());
  return codes;
}

void CurrencyPicker::rebuildList() {
  const auto& starred = container_.read(starredCurrenciesProvider);
  droppedRows_.dropAll(list_);
  // starredShown_ is rebuilt by walking the table, so it follows table order and a starred code
  // the table lacks never enters it.
  starredShown_.clear();
  for (const Currency& currency : Currency::currencies())
    if (contains(starred, currency.code())) starredShown_.push_back(currency.code());

  // The caption, the starred rows and the divider appear only when at least one shown code is
  // starred.
  if (!starredShown_.empty()) {
    list_.pack_start(caption("Starred", "currency_section_starred"), Gtk::PACK_SHRINK);
    for (const Currency& currency : Currency::currencies())
      if (contains(starredShown_, currency.code())) list_.pack_start(row(currency, true), Gtk::PACK_SHRINK);
    auto* divider = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
    divider->set_margin_top(8);
    divider->set_margin_bottom(8);
    list_.pack_start(*divider, Gtk::PACK_SHRINK);
  }
  list_.pack_start(caption("All Currencies", "currency_section_all"), Gtk::PACK_SHRINK);
  // Skipping the shown starred codes gives each table code exactly one row.
  for (const Currency& currency : Currency::currencies())
    if (!contains(starredShown_, currency.code())) list_.pack_start(row(currency, false), Gtk::PACK_SHRINK);
  // Rows are packed after the constructor's show_all, so without this they would stay hidden.
  list_.show_all();
}

Gtk::Widget& CurrencyPicker::caption(const std::string& text, const std::string& name) {
  auto& label = currencyRowLabel(text, "picker-caption");
  label.set_name(name);
  label.set_margin_top(8);
  label.set_margin_bottom(4);
  return label;
}

// The star sits beside the row's tappable part, not inside it: a button inside
// the row's button would never get the pointer, as the row's input window
// lies above it.
Gtk::Widget& CurrencyPicker::row(const Currency& currency, bool starred) {
  // Copied so the click lambdas keep their own string, not a reference into `currency`.
  const std::string code = currency.code();
  const std::string text = code + " - " + currency.name();
  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, kPickerRowSpacing));
  face->get_style_context()->add_class("currency-row");
  face->pack_start(currencyRowLabel(currency.flag(), "currency-row-flag"), Gtk::PACK_SHRINK);
  auto& name = currencyRowLabel(text, "currency-row-text");
  name.set_ellipsize(Pango::ELLIPSIZE_END);
  face->pack_start(name, Gtk::PACK_EXPAND_WIDGET);
  auto* glow = Gtk::manage(new InteractiveGlow(*face, [this, code] { onPick_(code); }, kRowRadius));
  glow->set_name("currency_row_" + code);
  glow->get_accessible()->set_name(text);

  auto* star = Gtk::manage(new Gtk::Button());
  star->set_name("currency_star_" + code);
  star->get_style_context()->add_class("icon-button");
  star->get_style_context()->add_class("star-button");
  star->add(*Gtk::manage(new MaterialIcon(starred ? kStarIcon : kStarOutlineIcon, kPickerIconSize)));
  // The name states what a press will do, so it flips with the star.
  star->get_accessible()->set_name(starred ? "Unstar " + code : "Star " + code);
  star->set_valign(Gtk::ALIGN_CENTER);
  // The toggle changes the provider's state and so triggers the rebuild that replaces this very
  // row.
  star->signal_clicked().connect(
      [this, code] { starredCurrenciesProvider.notifierIn(container_).toggleStar(code); });

  auto* line = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
  line->pack_start(*glow, Gtk::PACK_EXPAND_WIDGET);
  line->pack_start(*star, Gtk::PACK_SHRINK);
  auto* tickSlot = Gtk::manage(new Gtk::Box());
  tickColumn_->add_widget(*tickSlot);
  // Only the selected row's slot holds a tick; a selected code missing from the table shows no
  // tick anywhere.
  if (code == selectedCode_) {
    auto* tick = Gtk::manage(new MaterialIcon(kTickIcon, kPickerIconSize));
    tick->set_name("currency_tick_" + code);
    tick->get_style_context()->add_class("currency-tick");
    tick->get_accessible()->set_name("Selected");
    tick->set_margin_start(4);
    tickSlot->pack_start(*tick, Gtk::PACK_SHRINK);
  }
  line->pack_start(*tickSlot, Gtk::PACK_SHRINK);
  return *line;
}

Task<std::optional<std::string>> showCurrencyPicker(const ScreenContext& context, std::string selectedCode) {
  // The factory captures `container` by reference and copies `selectedCode`; each pick calls give
  // on a copy of `answer`.
  ProviderContainer& container = context.container();
  return context.modalHost().present<std::string>(
      ModalKind::sheet, [&container, selectedCode = std::move(selectedCode)](ModalAnswer<std::string> answer) {
        return Gtk::manage(
            new CurrencyPicker(container, selectedCode, [answer](std::string code) { answer.give(std::move(code)); }));
      });
}

}  // namespace vandrelle
