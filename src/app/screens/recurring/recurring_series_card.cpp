/*
 * Paints one recurring series as a card. RecurringSeriesFace lays out three Pango layouts and an
 * icon badge on a windowless widget, and RecurringSeriesCard draws the shadowed, bordered card
 * behind it and adds a menu button. Sizing is height-for-width: textRoom gives the width left for
 * text, and both measuring and allocation write it into the layouts, so wrapping and ellipsis
 * match what is drawn. Both widgets redraw on each theme change, since every colour is read from
 * ThemeHost at draw time. The options menu is created on its first opening, refilled on every
 * opening, and hands its actions to onAction on a later main-loop turn.
 */
#include "app/screens/recurring/recurring_series_card.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/menuitem.h>

#include <algorithm>

#include "app/widgets/material_icon.h"
#include "app/widgets/theme_host.h"
#include "app/models/category.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/menu_popup.h"
#include "platform/async/main_loop.h"
#include "platform/ui/cairo_shapes.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

// Badge geometry: a 40-pixel box with 10-pixel corners, the category colour at 12% opacity behind
// a 22-pixel glyph. Its size also sets where the text starts and the face's least height.
constexpr BadgeShape kSeriesIconBox{.size = 40, .cornerRadius = 10, .fillOpacity = 0.12, .glyphSize = 22};
constexpr std::uint8_t kCardAlpha = 200;

const ScreenRules kSeriesMenuRules(
      "menu.series-menu { background-color: @vd_surfaceRaised; color: @vd_textPrimary; padding: 4px 0; }"
      "menu.series-menu menuitem { color: @vd_textPrimary; padding: 0 18px; min-width: 140px; }"
      "menu.series-menu menuitem:hover { background-color: alpha(@vd_primary, 0.12); }");

// The menu is a window of its own, outside the page's styled tree: it takes
// the palette through one rule set on the screen, installed at start.
void styleSeriesMenus() {
  kSeriesMenuRules.install();
}

}  // namespace

RecurringSeriesFace::RecurringSeriesFace(const RecurringTransaction& series, const std::string& amountText)
    : isIncome_(series.isIncome()),
      icon_(Category::getByName(series.category()).icon().codePoint(), kSeriesIconBox),
      iconColour_(Color::fromArgb(Category::getByName(series.category()).color().value())) {
  set_has_window(false);
  set_name("series_face");
  description_ = textLayout(series.description(), 14, Pango::WEIGHT_SEMIBOLD);
  // The ellipsis and the single line only take effect once the layout has a width, which
  // on_size_allocate sets.
  description_->set_ellipsize(Pango::ELLIPSIZE_END);
  description_->set_single_paragraph_mode(true);
  schedule_ = textLayout(seriesScheduleLine(series), 12, Pango::WEIGHT_NORMAL);
  // Breaks at words, falling back to characters for a word wider than the text room, so on a
  // narrow card the schedule line grows taller instead of wider.
  schedule_->set_wrap(Pango::WRAP_WORD_CHAR);
  amount_ = textLayout(amountText, 15, Pango::WEIGHT_BOLD);
  // Drawn from the palette: redraw when the theme changes.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &RecurringSeriesFace::queue_draw));
}

Glib::RefPtr<Pango::Layout> RecurringSeriesFace::textLayout(const std::string& text, int pixelSize,
                                                            Pango::Weight weight) {
  return drawnTextLayout(interFont(pixelSize, weight), text);
}

Color RecurringSeriesFace::amountColour() const {
  const auto& colors = ThemeHost::instance().colors();
  return isIncome_ ? colors.success : colors.danger;
}

int RecurringSeriesFace::textRoom(int width) const {
  // The width between icon and amount. For a 300-pixel face with an 80-pixel amount: 300 - 40 - 12
  // - 8 - 80 = 160. Clamped to 1 so a very narrow allocation never gives a zero or negative layout
  // width.
  return std::max(1, width - kSeriesIconBox.size - kIconGap - kAmountGap - pixelWidth(amount_));
}

int RecurringSeriesFace::heightAt(int width) const {
  // Only the schedule line wraps, so only its width has to be set before it is measured; the const
  // method can do this through the RefPtr.
  schedule_->set_width(textRoom(width) * PANGO_SCALE);
  // Example: a description 18 high, the 2-pixel gap and a schedule wrapped to 30 give 50, which
  // beats the 40-pixel icon, so the height is 50.
  return std::max({kSeriesIconBox.size, pixelHeight(description_) + kLineGap + pixelHeight(schedule_),
                   pixelHeight(amount_)});
}

Gtk::SizeRequestMode RecurringSeriesFace::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// At least the icon, the amount and a little text; naturally every text on one line.
void RecurringSeriesFace::get_preferred_width_vfunc(int& minimum, int& natural) const {
  const int fixed = kSeriesIconBox.size + kIconGap + kAmountGap + pixelWidth(amount_);
  // The minimum keeps 48 pixels for text, shared by the ellipsis and the wrapping; the natural
  // width lets the longer of the two lines run unwrapped.
  minimum = fixed + 48;
  natural = fixed + std::max(naturalWidth(description_), naturalWidth(schedule_));
}

void RecurringSeriesFace::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int width = 0, ignored = 0;
  // With no width given, the height is taken at the natural width, where the schedule line does
  // not wrap.
  get_preferred_width_vfunc(ignored, width);
  minimum = natural = heightAt(width);
}

void RecurringSeriesFace::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  minimum = natural = heightAt(width);
}

void RecurringSeriesFace::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void RecurringSeriesFace::on_size_allocate(Gtk::Allocation& allocation) {
  // Both layouts take the text room of the final allocation here, so drawing uses the real width,
  // not the one from the last measurement.
  set_allocation(allocation);
  const int room = textRoom(allocation.get_width());
  description_->set_width(room * PANGO_SCALE);
  schedule_->set_width(room * PANGO_SCALE);
}

bool RecurringSeriesFace::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& colors = ThemeHost::instance().colors();
  const int width = get_allocated_width();
  const int height = get_allocated_height();
  icon_.paint(cr, iconColour_, 0, (height - kSeriesIconBox.size) / 2.0);

  const double textX = kSeriesIconBox.size + kIconGap;
  const int textsHeight = pixelHeight(description_) + kLineGap + pixelHeight(schedule_);
  const double textY = (height - textsHeight) / 2.0;
  setSource(cr, colors.textPrimary);
  cr->move_to(textX, textY);
  description_->show_in_cairo_context(cr);
  setSource(cr, colors.textSecondary);
  cr->move_to(textX, textY + pixelHeight(description_) + kLineGap);
  schedule_->show_in_cairo_context(cr);

  setSource(cr, amountColour());
  cr->move_to(width - pixelWidth(amount_), (height - pixelHeight(amount_)) / 2.0);
  amount_->show_in_cairo_context(cr);
  return true;
}

RecurringSeriesCard::RecurringSeriesCard(const RecurringTransaction& series, const std::string& symbol,
                                         std::function<void(RecurringAction)> onAction)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      series_(series),
      onAction_(std::move(onAction)),
      face_(series, seriesAmountText(series, symbol)),
      menuIcon_(MaterialIcon::kMoreVertical, 22) {
  set_name("series_card");
  // Padding as the children's margins, so the card's own area is the whole
  // card; its shadow is painted inside that area, below the face.
  for (Gtk::Widget* child : {static_cast<Gtk::Widget*>(&face_), static_cast<Gtk::Widget*>(&menuButton_)}) {
    child->set_margin_top(kPadding);
    // The bottom margin also keeps kShadowDepth pixels free under the children; on_draw paints the
    // shadow in that strip below the card body.
    child->set_margin_bottom(kPadding + kShadowDepth);
  }
  face_.set_margin_start(kPadding);
  menuButton_.set_margin_end(kPadding / 2);
  pack_start(face_, Gtk::PACK_EXPAND_WIDGET);

  menuButton_.set_name("series_menu_button");
  menuButton_.get_style_context()->add_class("icon-button");
  menuButton_.set_relief(Gtk::RELIEF_NONE);
  menuButton_.set_valign(Gtk::ALIGN_CENTER);
  menuButton_.add(menuIcon_);
  menuButton_.get_accessible()->set_name("Options");
  menuButton_.set_tooltip_text("Options");
  menuButton_.signal_clicked().connect([this] { openMenu(); });
  pack_start(menuButton_, Gtk::PACK_SHRINK);

  get_accessible()->set_name(face_.description() + ", " + face_.schedule() + ", " + face_.amount());
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &RecurringSeriesCard::queue_draw));
  show_all();
}

bool RecurringSeriesCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& colors = ThemeHost::instance().colors();
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // A soft shadow below, as two widening layers rather than a blur.
  const double cardHeight = height - kShadowDepth;
  for (const auto& [offset, alpha] : {std::pair{kShadowDepth, 0.05}, std::pair{kShadowDepth / 2, 0.06}}) {
    roundedRectangle(cr, 1, offset, width - 2, cardHeight, kCornerRadius);
    cr->set_source_rgba(0, 0, 0, alpha);
    cr->fill();
  }
  // Half-pixel offsets put the 1-pixel border on pixel centres so it draws sharp; fill_preserve
  // keeps the path for the stroke.
  roundedRectangle(cr, 0.5, 0.5, width - 1, cardHeight - 1, kCornerRadius);
  setSource(cr, colors.surface.withAlpha(kCardAlpha));
  cr->fill_preserve();
  setSource(cr, colors.border);
  cr->set_line_width(1);
  cr->stroke();
  return Gtk::Box::on_draw(cr);
}

Gtk::Menu& RecurringSeriesCard::menu() {
  if (!menu_) {
    styleSeriesMenus();
    menu_ = std::make_unique<Gtk::Menu>();
    menu_->set_name("series_menu");
    menu_->get_style_context()->add_class("series-menu");
    attachMenuToHolder(*menu_, *this);
  }
  return *menu_;
}

void RecurringSeriesCard::buildMenu() {
  Gtk::Menu& entries = menu();
  // Items from the last opening are dropped before new ones go in, so the Pause or Resume label
  // follows series_.isActive() at this opening.
  droppedItems_.dropAll(entries);
  for (const auto& entry : seriesMenuEntries(series_.isActive())) {
    auto* item = Gtk::manage(new Gtk::MenuItem(entry.label));
    item->set_name("series_menu_" + entry.label);
    item->set_size_request(-1, kMenuEntryHeight);
    item->get_accessible()->set_name(entry.label);
    // Deferred: the action may rebuild the page, and with it this card,
    // while the menu is still handling the activation.
    item->signal_activate().connect([this, action = entry.action] {
      // Posts a copy of onAction_ and the action rather than the card, so the deferred call does
      // not go through the card, which may be gone by then.
      MainLoop::post([onAction = onAction_, action] { onAction(action); });
    });
    entries.append(*item);
  }
  entries.show_all();
}

void RecurringSeriesCard::openMenu() {
  buildMenu();
  popUpMenuBelow(menu(), menuButton_);
}

}  // namespace vandrelle
