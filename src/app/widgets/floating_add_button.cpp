#include "app/widgets/floating_add_button.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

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
  const int reach = kShadow.reach();
  Gtk::Allocation clip = get_clip();
  clip.join(Gtk::Allocation(allocation.get_x() - reach, allocation.get_y() - reach + static_cast<int>(kShadow.offsetY),
                            allocation.get_width() + 2 * reach, allocation.get_height() + 2 * reach));
  set_clip(clip);
}

bool FloatingAddButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  kShadow.paint(cr, get_allocated_width(), get_allocated_height());
  return Gtk::Button::on_draw(cr);
}

}  // namespace vandrelle
