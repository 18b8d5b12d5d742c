#include "app/widgets/floating_add_button.h"

#include "app/widgets/material_icon.h"
#include "platform/ui/widget_css.h"

namespace vandrelle {

FloatingAddButton::FloatingAddButton(std::function<void()> onTap, const std::string& accessibleName,
                                     std::uint32_t icon)
    : onTap_(std::move(onTap)) {
  set_name("floating_add_button");
  get_style_context()->add_class("fab");
  // The icon sits in the middle of the 56 × 56 square, not on a button's padding.
  addWidgetCss(*this, "padding: 0;");
  add(*Gtk::manage(new MaterialIcon(icon, 28)));
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_END);
  set_margin_end(kMargin);
  set_margin_bottom(kMargin);
  get_accessible()->set_name(accessibleName);
  set_tooltip_text(accessibleName);
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
}

}  // namespace vandrelle
