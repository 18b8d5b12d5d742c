/*
 * Builds a page with a body above a homogeneous bar of toggle buttons. selected_ decides which
 * item is styled and active, and showSelected reapplies it after each press and each
 * setSelectedIndex.
 */
#include "app/widgets/responsive_scaffold.h"

#include <gtkmm/label.h>

#include "app/widgets/material_icon.h"

namespace vandrelle {

ResponsiveScaffold::ResponsiveScaffold(Gtk::Widget& body, int selectedIndex, std::function<void(int)> onSelected,
                                       const std::vector<NavigationItem>& items)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), onSelected_(std::move(onSelected)), selected_(selectedIndex) {
  get_style_context()->add_class("vd-page");
  body.set_vexpand(true);
  // The body is managed and takes all spare height, leaving the bar at its own size at the bottom.
  pack_start(*Gtk::manage(&body), Gtk::PACK_EXPAND_WIDGET);

  bar_.set_name("navigation_bar");
  bar_.get_style_context()->add_class("nav-bar");
  bar_.set_homogeneous(true);
  bar_.set_size_request(-1, kBarHeight);
  for (std::size_t i = 0; i < items.size(); ++i) bar_.pack_start(makeItem(items[i], static_cast<int>(i)));
  pack_end(bar_, Gtk::PACK_SHRINK);
  // Runs after the items exist, so the initial selection is actually painted on them.
  setSelectedIndex(selectedIndex);
}

void ResponsiveScaffold::setSelectedIndex(int index) {
  selected_ = index;
  showSelected();
}

void ResponsiveScaffold::showSelected() {
  showingSelected_ = true;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // An index matching no item leaves every item unselected.
    const bool selected = static_cast<int>(i) == selected_;
    auto style = items_[i]->get_style_context();
    if (selected) {
      style->add_class("selected");
    } else {
      style->remove_class("selected");
    }
    // set_active on a toggle button emits clicked, which showingSelected_ lets the item handlers
    // ignore.
    items_[i]->set_active(selected);
  }
  showingSelected_ = false;
}

Gtk::ToggleButton& ResponsiveScaffold::makeItem(const NavigationItem& item, int index) {
  auto* icon = Gtk::manage(new MaterialIcon(item.icon, 24));
  icon->get_style_context()->add_class("nav-icon");
  auto* indicator = Gtk::manage(new Gtk::Box());
  indicator->get_style_context()->add_class("nav-indicator");
  indicator->set_halign(Gtk::ALIGN_CENTER);
  indicator->set_center_widget(*icon);

  auto* label = Gtk::manage(new Gtk::Label(item.label));
  label->get_style_context()->add_class("nav-label");

  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  column->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*indicator, Gtk::PACK_SHRINK);
  column->pack_start(*label, Gtk::PACK_SHRINK);

  auto* button = Gtk::manage(new Gtk::ToggleButton());
  button->set_name("nav_item_" + std::to_string(index));
  button->get_style_context()->add_class("nav-item");
  button->set_relief(Gtk::RELIEF_NONE);
  button->add(*column);
  button->get_accessible()->set_name(item.label);
  button->signal_clicked().connect([this, index] {
    if (showingSelected_) return;
    // A press toggles the item; which one is on stays the owner's choice.
    showSelected();
    // The handler runs even for the item already selected. The states are restored first, so the
    // owner sees the previous selection until it calls setSelectedIndex.
    if (onSelected_) onSelected_(index);
  });
  // The pointer stays valid while bar_ holds the managed button.
  items_.push_back(button);
  return *button;
}

}  // namespace vandrelle
