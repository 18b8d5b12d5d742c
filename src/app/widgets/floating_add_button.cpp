#include "app/widgets/floating_add_button.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/widgets/card_shadow.h"
#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

namespace {

Gtk::Widget& iconAndName(std::uint32_t icon, const std::string& name) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->pack_start(*Gtk::manage(new MaterialIcon(icon, 24)), Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::manage(new Gtk::Label(name)), Gtk::PACK_SHRINK);
  return *row;
}

}  // namespace

FloatingAddButton::FloatingAddButton(std::function<void()> onTap, const std::string& accessibleName, Look look,
                                     std::uint32_t icon)
    : onTap_(std::move(onTap)) {
  set_name("floating_add_button");
  get_style_context()->add_class("fab");
  if (look == Look::extended) {
    addWidgetCss(*this, "padding: 0 20px;");
    add(iconAndName(icon, accessibleName));
  } else {
    // The icon sits in the middle of the 56 × 56 square, not on a button's padding.
    addWidgetCss(*this, "padding: 0;");
    add(*Gtk::manage(new MaterialIcon(icon, 28)));
  }
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_END);
  set_margin_end(kMargin);
  set_margin_bottom(kMargin);
  get_accessible()->set_name(accessibleName);
  if (look == Look::iconOnly) set_tooltip_text(accessibleName);
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
}

// The shadow reaches past the button, so its drawing area does too.
void FloatingAddButton::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Button::on_size_allocate(allocation);
  widenClipForShadow(*this, allocation, kShadow);
}

// Its shadow lies partly outside its own window, where GTK does not redraw
// when the button goes: a fragment stayed behind on the page. Redraw all of
// it in the window's coordinates.
void FloatingAddButton::on_unmap() {
  Gtk::Widget* toplevel = get_toplevel();
  const Gtk::Allocation place = get_allocation(), clip = get_clip();
  int x = 0, y = 0;
  if (toplevel && toplevel != this &&
      translate_coordinates(*toplevel, clip.get_x() - place.get_x(), clip.get_y() - place.get_y(), x, y))
    toplevel->queue_draw_area(x, y, clip.get_width(), clip.get_height());
  Gtk::Button::on_unmap();
}

bool FloatingAddButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  kShadow.paint(cr, get_allocated_width(), get_allocated_height());
  return Gtk::Button::on_draw(cr);
}

}  // namespace vandrelle
