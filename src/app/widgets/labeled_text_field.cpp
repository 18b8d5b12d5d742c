#include "app/widgets/labeled_text_field.h"

namespace vandrelle {

LabeledTextField::LabeledTextField(const std::string& name, const std::string& label, const std::string& text,
                                   Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      options_(std::move(options)),
      label_(label),
      frame_(Gtk::ORIENTATION_HORIZONTAL, 0),
      prefix_(options_.prefix) {
  set_name(name);
  label_.set_name(name + "_label");
  label_.get_style_context()->add_class("field-label");
  label_.set_xalign(0);
  label_.set_mnemonic_widget(entry_);
  pack_start(label_, Gtk::PACK_SHRINK);

  frame_.get_style_context()->add_class("form-field");
  prefix_.get_style_context()->add_class("form-field-prefix");
  if (!options_.prefix.empty()) frame_.pack_start(prefix_, Gtk::PACK_SHRINK);
  entry_.set_name(name + "_entry");
  entry_.get_style_context()->add_class("form-entry");
  entry_.set_text(text);
  entry_.set_hexpand(true);
  entry_.get_accessible()->set_name(label);
  if (options_.numeric) entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  entry_.signal_activate().connect([this] {
    if (options_.onSubmit) options_.onSubmit();
  });
  entry_.signal_changed().connect([this] {
    if (options_.onChanged) options_.onChanged(entry_.get_text());
  });
  frame_.pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(frame_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace vandrelle
