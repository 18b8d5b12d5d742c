/*
 * Runs the history button: follow subscribes to the monthly series and showSeries decides whether
 * the button is offered and keeps the series. Each press rebuilds the menu from that series and
 * the current key through buildMenu and entryItem, and a chosen entry goes through onEntryChosen
 * to the host's callback, by way of MonthPickerDialog for the month entry. setHistoryKey only
 * swaps which of the two icons shows.
 */
#include "app/widgets/charts/chart_history_button.h"

#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include "app/providers/providers.h"
#include "app/widgets/charts/month_picker_dialog.h"
#include "app/widgets/material_icon.h"
#include "app/widgets/menu_popup.h"
#include "platform/clock/clock.h"
#include "platform/ui/screen_css.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kManageHistoryIcon = 0xEBE7;  // a history icon with a gear mark
constexpr std::uint32_t kBoltIcon = 0xEA0B;
constexpr const char* kAmber = "#FFC107";

const ScreenRules kHistoryMenuRules(
      "menu.history-menu { background-color: @vd_surfaceRaised; color: @vd_textPrimary; padding: 4px 0; }"
      "menu.history-menu menuitem { color: @vd_textPrimary; padding: 6px 14px; }"
      "menu.history-menu menuitem:hover { background-color: alpha(@vd_primary, 0.12); color: @vd_textPrimary; }"
      "menu.history-menu separator { background-color: @vd_divider; margin: 4px 0; }");

// The menu is a window of its own, outside the card's styled tree: it takes
// the palette through one rule set on the screen, installed at start.
void styleHistoryMenus() {
  kHistoryMenuRules.install();
}

// An 18-point glyph tinted by a CSS colour, either a palette name or a literal.
MaterialIcon& menuIcon(std::uint32_t glyph, const std::string& colour) {
  auto* icon = Gtk::manage(new MaterialIcon(glyph, 18));
  addWidgetCss(*icon, "color: " + colour + ";");
  return *icon;
}

// Dividers never get here, because entryItem returns a separator for them first.
std::uint32_t iconOf(HistoryMenuEntry::Kind kind) {
  switch (kind) {
    case HistoryMenuEntry::Kind::live:
      return kBoltIcon;
    case HistoryMenuEntry::Kind::selectMonth:
      return MaterialIcon::kCalendar;
    default:
      return MaterialIcon::kHistory;
  }
}

}  // namespace

// Starts hidden, and no_show_all keeps a parent's show_all from revealing it; only showSeries
// makes it visible.
ChartHistoryButton::ChartHistoryButton(ModalHost& modalHost, OnHistorySelected onHistorySelected)
    : modalHost_(modalHost), onHistorySelected_(std::move(onHistorySelected)), liveIcon_(MaterialIcon::kHistory, 18),
      historyIcon_(kManageHistoryIcon, 18) {
  set_name("history_button");
  set_no_show_all(true);
  set_visible(false);
  set_valign(Gtk::ALIGN_CENTER);
  addWidgetCss(liveIcon_, "color: @vd_textSecondary;");
  addWidgetCss(historyIcon_, "color: @vd_primary;");
  auto* icons = Gtk::manage(new Gtk::Box());
  icons->pack_start(liveIcon_, Gtk::PACK_SHRINK);
  icons->pack_start(historyIcon_, Gtk::PACK_SHRINK);
  button_.add(*icons);
  button_.show_all();
  button_.get_style_context()->add_class("icon-button");
  button_.set_tooltip_text("Historical Snapshot");
  button_.get_accessible()->set_name("Historical Snapshot");
  button_.signal_clicked().connect([this] { openMenu(); });
  pack_start(button_, Gtk::PACK_SHRINK);
  menu_.set_name("history_menu");
  menu_.get_style_context()->add_class("history-menu");
  styleHistoryMenus();
  attachMenuToHolder(menu_, *this);
  // Starts with the live icon, since no key is set yet.
  showMark();
}

void ChartHistoryButton::follow(ProviderContainer& container) {
  // Listening and then reading the current value makes the button right at once, not only after
  // the next change.
  seriesWatch_ = container.listen(monthlyCashFlowProvider,
                                  [this](const AsyncValue<std::vector<ReportRow>>& series) { showSeries(series); });
  showSeries(container.read(monthlyCashFlowProvider));
}

void ChartHistoryButton::showSeries(const AsyncValue<std::vector<ReportRow>>& series) {
  // Offered only with a value, no error and at least one row; otherwise the kept series is cleared
  // and an open menu is closed.
  const bool offer = !series.hasError() && series.hasValue() && !series.value().empty();
  series_ = offer ? series.value() : std::vector<ReportRow>{};
  set_visible(offer);
  if (!offer) menu_.popdown();
}

void ChartHistoryButton::setHistoryKey(std::optional<std::string> key) {
  historyKey_ = std::move(key);
  showMark();
}

void ChartHistoryButton::showMark() {
  liveIcon_.set_visible(!historyKey_);
  historyIcon_.set_visible(historyKey_.has_value());
}

void ChartHistoryButton::openMenu() {
  // Built on each press, so the menu reflects the series and the key as they are at that moment.
  buildMenu();
  popUpMenuBelow(menu_, button_);
}

void ChartHistoryButton::buildMenu() {
  // Drops the items of the last opening before appending, so they do not stay beside the new ones.
  droppedItems_.dropAll(menu_);
  for (const auto& entry : historyMenuEntries(series_)) menu_.append(static_cast<Gtk::MenuItem&>(entryItem(entry)));
  menu_.show_all();
}

Gtk::Widget& ChartHistoryButton::entryItem(const HistoryMenuEntry& entry) {
  if (entry.kind == HistoryMenuEntry::Kind::divider) return *Gtk::manage(new Gtk::SeparatorMenuItem());
  auto* item = Gtk::manage(new Gtk::MenuItem());
  item->set_name("history_entry_" + entry.value);
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10));
  row->pack_start(menuIcon(iconOf(entry.kind), entry.kind == HistoryMenuEntry::Kind::live ? kAmber : "@vd_textSecondary"),
                  Gtk::PACK_SHRINK);
  auto* text = Gtk::manage(new Gtk::Label(entry.text));
  text->set_name("history_entry_text");
  text->set_xalign(0);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // markedEntryValue turns the current key into the value of the entry to mark; a key no entry
  // carries marks nothing.
  const bool marked = entry.value == markedEntryValue(historyKey_);
  if (marked) {
    row->pack_end(menuIcon(MaterialIcon::kCheck, "@vd_primary"), Gtk::PACK_SHRINK);
    addWidgetCss(*text, "font-weight: 700; color: @vd_primary;");
    item->get_style_context()->add_class("current");
  }
  item->add(*row);
  item->get_accessible()->set_name(entry.text);
  if (marked) item->get_accessible()->set_description("Current");
  // The value is copied into the handler because the entries vector is a temporary that is gone
  // once the menu is built.
  item->signal_activate().connect([this, value = entry.value] { onEntryChosen(value); });
  return *item;
}

void ChartHistoryButton::onEntryChosen(const std::string& value) {
  // Every entry but Select Month goes straight to the callback through historyKeyOf, the live
  // entry included even while live is shown.
  if (value != kSelectMonthEntry) {
    onHistorySelected_(historyKeyOf(value));
    return;
  }
  // A cancelled dialog gives no month and nothing is handed on; liveness_ drops the answer if the
  // button is gone.
  MonthPickerDialog::show(modalHost_, Clock::now())
      .then(liveness_.guard([this](const std::optional<std::string>& month) {
        if (month) onHistorySelected_(*month);
      }));
}

}  // namespace vandrelle
