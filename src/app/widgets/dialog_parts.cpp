/*
 * Factory functions for the dialog pieces, each creating a managed widget and returning a
 * reference, so the caller must pack the result into a container that takes ownership.
 */
#include "app/widgets/dialog_parts.h"

namespace vandrelle {

Gtk::Label& dialogLabel(const std::string& text, const char* name, const char* styleClass) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_name(name);
  label->get_style_context()->add_class(styleClass);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // With line wrap on, this limit keeps long messages from widening the dialog.
  label->set_max_width_chars(36);
  return *label;
}

Gtk::Button& dialogButton(const std::string& text, const char* name, const char* styleClass) {
  auto* button = Gtk::manage(new Gtk::Button(text));
  button->set_name(name);
  button->get_style_context()->add_class(styleClass);
  button->get_accessible()->set_name(text);
  return *button;
}

// Cancel is packed first, so with end alignment confirm sits at the far right.
Gtk::Box& dialogActions(Gtk::Button& cancel, Gtk::Button& confirm) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->set_halign(Gtk::ALIGN_END);
  row->set_margin_top(8);
  row->pack_start(cancel, Gtk::PACK_SHRINK);
  row->pack_start(confirm, Gtk::PACK_SHRINK);
  return *row;
}

}  // namespace vandrelle
