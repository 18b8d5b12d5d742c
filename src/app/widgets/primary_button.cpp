#include "app/widgets/primary_button.h"

namespace vandrelle {

PrimaryButton::PrimaryButton(std::function<void()> onTap, const std::string& label)
    : Gtk::Button(label), onTap_(std::move(onTap)) {
  get_style_context()->add_class("primary-button");
  set_hexpand(true);
  set_size_request(-1, kHeight);
  set_sensitive(static_cast<bool>(onTap_));
  signal_clicked().connect([this] {
    if (onTap_) onTap_();
  });
}

}  // namespace vandrelle
