/*
 * A full-width button whose content is either a plain label or a row with an icon and a label,
 * swapped for a spinner while busy. idleContent_ holds the removed content by an extra reference
 * and also serves as the busy flag; the destructor drops that reference if the button is destroyed
 * while busy.
 */
#include "app/widgets/primary_button.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {

Gtk::Widget& iconAndLabel(std::uint32_t icon, const std::string& label) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->set_halign(Gtk::ALIGN_CENTER);
  row->pack_start(*Gtk::manage(new MaterialIcon(icon, 22)), Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::manage(new Gtk::Label(label)), Gtk::PACK_SHRINK);
  row->show_all();
  return *row;
}

}  // namespace

PrimaryButton::PrimaryButton(std::function<void()> onTap, const std::string& label, std::optional<std::uint32_t> icon)
    : onTap_(std::move(onTap)) {
  if (icon) {
    add(iconAndLabel(*icon, label));
  } else {
    set_label(label);
  }
  get_accessible()->set_name(label);
  get_style_context()->add_class("primary-button");
  set_hexpand(true);
  set_size_request(-1, kHeight);
  // With no action the button stays insensitive; setBusy applies the same rule when busy ends.
  set_sensitive(static_cast<bool>(onTap_));
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
  spinner_.set_name("primary_button_spinner");
  spinner_.set_size_request(20, 20);
  spinner_.get_style_context()->add_class("primary-button-spinner");
}

PrimaryButton::~PrimaryButton() {
  if (idleContent_) idleContent_->unreference();
}

void PrimaryButton::setBusy(bool busy) {
  if (busy == isBusy()) return;
  if (busy) {
    idleContent_ = get_child();
    // remove drops the container's reference to the child; without this added reference the
    // content could be destroyed before it is added back.
    idleContent_->reference();
    remove();
    add(spinner_);
    spinner_.show();
    spinner_.start();
  } else {
    spinner_.stop();
    remove();
    add(*idleContent_);
    idleContent_->unreference();
    idleContent_ = nullptr;
  }
  set_sensitive(!busy && onTap_);
}

void PrimaryButton::setLabel(const std::string& label) {
  get_accessible()->set_name(label);
  // While busy the label is held in idleContent_, so the text is changed there. With an icon row
  // the child is a box, not a label, so only the accessible name changes.
  if (auto* text = dynamic_cast<Gtk::Label*>(isBusy() ? idleContent_ : get_child())) text->set_text(label);
}

}  // namespace vandrelle
