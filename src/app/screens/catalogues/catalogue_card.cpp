#include "app/screens/catalogues/catalogue_card.h"

#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {
namespace {

constexpr int kPadding = 12;
constexpr int kRowGap = 16;

// The cards take a close, sharp shadow instead of the glass card's wide
// blur: GTK blurs in software on every frame, and a page of blurred cards
// took several frames to draw.
constexpr char kCardDeclarations[] = "box-shadow: 0 1px 0 rgba(0,0,0,0.06);";
constexpr char kBinDeclarations[] = "padding: 6px; min-height: 0; min-width: 0;";

}  // namespace

CatalogueCard::CatalogueCard(Gtk::Widget& marker, const std::string& name, const std::string& tags,
                             std::function<void()> onDelete)
    : GlassCard(kCornerRadius, kPadding, kRowGap),
      onDelete_(std::move(onDelete)),
      text_(Gtk::ORIENTATION_VERTICAL, 2),
      name_(name),
      tags_(tags) {
  set_name("catalogue_card");
  addWidgetCss(*this, kCardDeclarations);
  get_accessible()->set_name(name);
  // The card itself is the row: one box fewer for each card to build.
  set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  marker.set_valign(Gtk::ALIGN_CENTER);
  pack_start(*Gtk::manage(&marker), Gtk::PACK_SHRINK);

  name_.set_name("card_name");
  name_.get_style_context()->add_class("tile-title");
  name_.set_xalign(0);
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.pack_start(name_, Gtk::PACK_SHRINK);
  if (!tags.empty()) {
    tags_.set_name("card_tags");
    tags_.get_style_context()->add_class("tile-subtitle");
    tags_.set_xalign(0);
    tags_.set_ellipsize(Pango::ELLIPSIZE_END);
    text_.pack_start(tags_, Gtk::PACK_SHRINK);
  }
  text_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(text_, Gtk::PACK_EXPAND_WIDGET);

  delete_.set_name("card_delete");
  delete_.get_style_context()->add_class("text-danger-button");
  addWidgetCss(delete_, kBinDeclarations);
  auto* bin = Gtk::manage(new Gtk::Label(MaterialIcon::glyph(MaterialIcon::kDeleteOutline)));
  bin->get_style_context()->add_class("material-icon");
  delete_.add(*bin);
  // Each bin names its entry: a list of bare "Delete"s says nothing to a
  // screen reader.
  delete_.get_accessible()->set_name("Delete " + name);
  delete_.set_tooltip_text("Delete");
  delete_.set_valign(Gtk::ALIGN_CENTER);
  delete_.signal_clicked().connect([this] { onDelete_(); });
  pack_start(delete_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
