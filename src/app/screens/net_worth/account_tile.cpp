/*
 * Draws the account tiles of the net-worth page. Each tile is a rounded shape filled with the
 * account type's gradient and edged against the page. It holds a gradient badge with the type
 * icon, the name and subtitle, and a balance coloured as gain or loss. The face sits inside an
 * InteractiveGlow that takes taps, a delete button is overlaid at its end, and focus moves from
 * the face to the button. The tile and badge read the theme again on each draw, and the badge also
 * reloads its icon colour when the theme changes.
 */
#include "app/screens/net_worth/account_tile.h"

#include "app/config/contrast.h"

#include "app/widgets/material_icon.h"
#include "app/widgets/theme_host.h"
#include "app/screens/net_worth/account_tile_texts.h"
#include "app/widgets/cairo_paint.h"
#include "app/widgets/interactive_glow.h"
#include "app/widgets/tab_order.h"
#include "platform/ui/cairo_shapes.h"
#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

constexpr double kBadgeRadius = 14;
constexpr double kBadgeEdge = 2;
constexpr double kTileStartOpacity = 0.15;  // the tile's gradient at its start
constexpr int kTilePadding = 16;
constexpr int kDeleteRoom = 40;  // the face leaves the delete button this much at its end

const ScreenRules kAccountTileRules(
    ".account-tile-name { font-size: 16px; font-weight: 600; color: @vd_textPrimary; }"
    ".account-tile-subtitle { font-size: 13px; color: @vd_textSecondary; }"
    ".account-tile-balance { font-size: 18px; font-weight: 800; }"
    ".account-tile-balance.gain { color: @vd_success; }"
    ".account-tile-balance.loss { color: @vd_danger; }"
    "button.account-delete label { color: @vd_textSecondary; }");

// One rule set on the screen for every tile, above the app's style sheet:
// a page of many tiles parses no style text, and the tiles' styles stay
// shareable (a provider of their own would make each one unique). Screen
// rules reach every widget, so the classes carry the tile's name: the account
// page's own "account-name" would otherwise restyle them once it is opened.
void styleTilePart(Gtk::Widget& widget, const char* styleClass) {
  kAccountTileRules.install();
  widget.get_style_context()->add_class(styleClass);
}

void setGradientSource(const Cairo::RefPtr<Cairo::Context>& cr, const LinearGradient& gradient, double width,
                       double height, double fromOpacity, double toOpacity) {
  // The gradient runs diagonally from the top-left corner to the bottom-right corner of the given
  // size.
  auto pattern = Cairo::LinearGradient::create(0, 0, width, height);
  // The opacities scale the theme's two colours: the badge passes 1 and 1, the tile 0.15 and 0.05.
  const Color from = gradient.from.withOpacity(fromOpacity);
  const Color to = gradient.to.withOpacity(toOpacity);
  pattern->add_color_stop_rgba(0, from.r(), from.g(), from.b(), from.a());
  pattern->add_color_stop_rgba(1, to.r(), to.g(), to.b(), to.a());
  cr->set_source(pattern);
}

Gtk::Label& tileText(const std::string& text, const char* name, const char* styleClass) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->set_xalign(0);
  // Long names and subtitles end in an ellipsis instead of widening the tile.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  styleTilePart(*label, styleClass);
  return *label;
}

}  // namespace

AccountTypeBadge::AccountTypeBadge(const std::string& type)
    : type_(type), codePoint_(net_worth::accountTypeIcon(type)), icon_(codePoint_, 24), ink_(Gtk::CssProvider::create()) {
  set_size_request(kSize, kSize);
  set_valign(Gtk::ALIGN_CENTER);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  icon_.set_valign(Gtk::ALIGN_CENTER);
  styleTilePart(icon_, "account-badge-icon");
  pack_start(icon_, Gtk::PACK_EXPAND_WIDGET);
  // Added one above application priority, so this badge's own icon colour outranks rules given at
  // application priority.
  icon_.get_style_context()->add_provider(ink_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  applyInk();
  // Applies the ink again on each theme change, because the gradient, and so the text colour on
  // it, depends on the theme.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &AccountTypeBadge::applyInk));
}

void AccountTypeBadge::applyInk() {
  const auto gradient = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  // Each load replaces the provider's previous rule, so only the latest colour applies.
  ink_->load_from_data("label { color: " + AppTheme::textOnGradient(gradient).css() + "; }");
  queue_draw();
}

bool AccountTypeBadge::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const auto gradient = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  roundedRectangle(cr, 0, 0, width, height, kBadgeRadius);
  setGradientSource(cr, gradient, width, height, 1, 1);
  cr->fill();
  // A gradient as dark as the tile under it gets an edge that tells the
  // badge from the tile, as a graphic needs (3:1).
  const auto& palette = ThemeHost::instance().colors();
  // Approximates the tile colour under the badge as the gradient start at 15 % over the page
  // background.
  const Color tile = composite(gradient.from.withOpacity(kTileStartOpacity), palette.background);
  // An edge is drawn only below 3:1: a ratio of 2.4:1 gets an edge, 3.2:1 gets none.
  if (contrastRatio(gradient.from, tile) < 3.0) {
    const Color edge = edgeStandingOut(gradient.from, tile, palette.textSecondary);
    // Inset by half the line width so the 2 px stroke stays inside the badge, with the radius
    // shrunk to match: 1 px in, radius 13.
    roundedRectangle(cr, kBadgeEdge / 2, kBadgeEdge / 2, width - kBadgeEdge, height - kBadgeEdge,
                     kBadgeRadius - kBadgeEdge / 2);
    cr->set_source_rgb(edge.r(), edge.g(), edge.b());
    cr->set_line_width(kBadgeEdge);
    cr->stroke();
  }
  // Children are drawn after the fill, so the icon sits on top of the gradient.
  return Gtk::Box::on_draw(cr);
}

AccountTile::AccountTile(const Account& account, std::function<void()> onTap, std::function<void()> onDelete)
    : accountId_(account.id()),
      type_(account.type()),
      onDelete_(std::move(onDelete)),
      body_(nullptr),
      badge_(Gtk::manage(new AccountTypeBadge(account.type()))),
      balance_(Gtk::manage(new Gtk::Label(net_worth::accountBalanceText(account)))),
      deleteIcon_(MaterialIcon::kDeleteOutline, 20) {
  set_name("account_tile");
  const std::string subtitle = net_worth::accountSubtitle(account);

  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(tileText(account.name(), "account_name", "account-tile-name"), Gtk::PACK_SHRINK);
  texts->pack_start(tileText(subtitle, "account_subtitle", "account-tile-subtitle"), Gtk::PACK_SHRINK);
  balance_->set_name("account_balance");
  styleTilePart(*balance_, "account-tile-balance");
  // The class picks the balance colour from the screen rules: gain uses success, loss uses danger.
  balance_->get_style_context()->add_class(net_worth::showsAsGain(account) ? "gain" : "loss");

  auto* face = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 14));
  face->set_margin_top(kTilePadding);
  face->set_margin_bottom(kTilePadding);
  face->set_margin_start(kTilePadding);
  face->set_margin_end(kTilePadding + kDeleteRoom);
  face->pack_start(*badge_, Gtk::PACK_SHRINK);
  face->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  face->pack_start(*balance_, Gtk::PACK_SHRINK);
  auto* body = Gtk::manage(new InteractiveGlow(*face, std::move(onTap), kCornerRadius));
  body->set_name("account_tile_body");
  body->get_accessible()->set_name(net_worth::accountTileName(account));
  add(*body);
  // Kept for on_focus, which orders focus from this body to the delete button.
  body_ = body;

  delete_.set_name("account_delete");
  delete_.get_style_context()->add_class("icon-button");
  styleTilePart(delete_, "account-delete");
  delete_.set_relief(Gtk::RELIEF_NONE);
  delete_.set_halign(Gtk::ALIGN_END);
  delete_.set_valign(Gtk::ALIGN_CENTER);
  // Half the tile padding, 8 px, from the end, inside the 56 px the face leaves free at its end.
  delete_.set_margin_end(kTilePadding / 2);
  delete_.add(deleteIcon_);
  delete_.get_accessible()->set_name("Delete Account " + account.name());  // one bin among many names its account
  delete_.set_tooltip_text("Delete Account");
  // Checks for an empty onDelete, so a tile built without one ignores the click.
  delete_.signal_clicked().connect([this] {
    if (onDelete_) onDelete_();
  });
  add_overlay(delete_);
  // Only redraws, because on_draw reads the theme's gradient and palette each time.
  ThemeHost::instance().signalChanged().connect(sigc::mem_fun(*this, &AccountTile::queue_draw));
  show_all();
}

bool AccountTile::on_focus(Gtk::DirectionType direction) {
  // When moveFocusInOrder handles the move, its answer is returned; otherwise the default overlay
  // focus handling runs.
  if (const auto moved = moveFocusInOrder(*this, {body_, &delete_}, direction)) return *moved;
  return Gtk::Overlay::on_focus(direction);
}

bool AccountTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto gradient = AppTheme::accountGradient(ThemeHost::instance().theme(), type_);
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // The half-pixel inset and 1 px shrink keep the 1 px outline on whole pixels inside the
  // allocation.
  roundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, kCornerRadius);
  setGradientSource(cr, gradient, width, height, kTileStartOpacity, 0.05);
  // Keeps the path so the same rounded outline is stroked after the fill.
  cr->fill_preserve();
  // The first colour at 30 %, made stronger where that would not tell the
  // tile from the page.
  const auto& palette = ThemeHost::instance().colors();
  const Color edge = edgeStandingOut(gradient.from.withOpacity(0.3), palette.background, palette.textSecondary);
  cr->set_source_rgb(edge.r(), edge.g(), edge.b());
  cr->set_line_width(1);
  cr->stroke();
  return Gtk::Overlay::on_draw(cr);
}

}  // namespace vandrelle
