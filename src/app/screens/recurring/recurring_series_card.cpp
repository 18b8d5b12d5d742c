#include "app/screens/recurring/recurring_series_card.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/menuitem.h>

#include "app/models/category.h"
#include "app/config/color.h"
#include "app/widgets/menu_popup.h"
#include "platform/async/main_loop.h"

namespace vandrelle {
namespace {

constexpr std::uint32_t kMoreIcon = 0xE5D4;  // more_vert
constexpr double kCardRadius = 16;
constexpr int kCardPadding = 14;

// The cards' own classes and the menu (a window of its own, outside the
// page's styled tree) take the palette through one rule set on the screen,
// added with the first card.
void styleSeriesCards() {
  static const bool installed = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(
        ".series-description { font-weight: 600; color: @vd_textPrimary; }"
        ".series-schedule { color: @vd_textSecondary; font-size: 12px; }"
        ".series-amount { font-weight: 700; }"
        ".series-amount.income { color: @vd_success; }"
        ".series-amount.expense { color: @vd_danger; }"
        "menu.series-menu { background-color: @vd_surfaceRaised; color: @vd_textPrimary; padding: 4px 0; }"
        "menu.series-menu menuitem { color: @vd_textPrimary; padding: 0 18px; min-width: 140px; }"
        "menu.series-menu menuitem:hover { background-color: alpha(@vd_primary, 0.12); }");
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    return true;
  }();
  (void)installed;
}

Gtk::Label& styled(Gtk::Label& label, const char* name, const char* styleClass) {
  label.set_name(name);
  label.get_style_context()->add_class(styleClass);
  return label;
}

}  // namespace

RecurringSeriesCard::RecurringSeriesCard(const RecurringTransaction& series, const std::string& symbol,
                                         std::function<void(RecurringAction)> onAction)
    : GlassCard(kCardRadius, kCardPadding),
      series_(series),
      onAction_(std::move(onAction)),
      row_(Gtk::ORIENTATION_HORIZONTAL, 12),
      icon_(Category::getByName(series.category()).icon().codePoint(),
            Color::fromArgb(Category::getByName(series.category()).color().value())),
      texts_(Gtk::ORIENTATION_VERTICAL, 2),
      description_(series.description()),
      schedule_(seriesScheduleLine(series)),
      amount_(seriesAmountText(series, symbol)),
      menuIcon_(kMoreIcon, 22) {
  styleSeriesCards();
  set_name("series_card");
  icon_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);

  for (Gtk::Label* text : {&description_, &schedule_}) {
    text->set_xalign(0);
    texts_.pack_start(*text, Gtk::PACK_SHRINK);
  }
  description_.set_ellipsize(Pango::ELLIPSIZE_END);
  // The schedule wraps on a narrow card rather than losing its date.
  schedule_.set_line_wrap(true);
  schedule_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  styled(description_, "series_description", "series-description");
  styled(schedule_, "series_schedule", "series-schedule");
  texts_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);

  styled(amount_, "series_amount", "series-amount").get_style_context()->add_class(series.isIncome() ? "income"
                                                                                                     : "expense");
  row_.pack_start(amount_, Gtk::PACK_SHRINK);

  menuButton_.set_name("series_menu_button");
  menuButton_.get_style_context()->add_class("icon-button");
  menuButton_.set_relief(Gtk::RELIEF_NONE);
  menuButton_.set_valign(Gtk::ALIGN_CENTER);
  menuButton_.add(menuIcon_);
  menuButton_.get_accessible()->set_name("Options");
  menuButton_.set_tooltip_text("Options");
  menuButton_.signal_clicked().connect([this] { openMenu(); });
  row_.pack_start(menuButton_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);

  menu_.set_name("series_menu");
  menu_.get_style_context()->add_class("series-menu");
  menu_.attach_to_widget(menuButton_);
  get_accessible()->set_name(series.description() + ", " + schedule_.get_text() + ", " + amount_.get_text());
  show_all();
}

void RecurringSeriesCard::buildMenu() {
  for (Gtk::Widget* item : menu_.get_children()) menu_.remove(*item);
  for (const auto& entry : seriesMenuEntries(series_.isActive())) {
    auto* item = Gtk::manage(new Gtk::MenuItem(entry.label));
    item->set_name("series_menu_" + entry.label);
    item->set_size_request(-1, kMenuEntryHeight);
    item->get_accessible()->set_name(entry.label);
    // Deferred: the action may rebuild the page, and with it this card,
    // while the menu is still handling the activation.
    item->signal_activate().connect([this, action = entry.action] {
      MainLoop::post([onAction = onAction_, action] { onAction(action); });
    });
    menu_.append(*item);
  }
  menu_.show_all();
}

void RecurringSeriesCard::openMenu() {
  buildMenu();
  popUpMenuBelow(menu_, menuButton_);
}

}  // namespace vandrelle
