/*
 * Builds the typed-value panel that a ModalHost presents, and reports the outcome through its
 * ModalAnswer. showTypedValueDialog gives the host a factory that builds the panel from the
 * request. Apply, Enter or Cancel then end the modal through answer_: give for a readable number,
 * dismiss otherwise.
 */
#include "app/screens/net_worth/typed_value_dialog.h"

#include "app/screens/holdings/decimal_entry_filter.h"
#include "app/screens/net_worth/typed_value.h"
#include "app/widgets/dialog_parts.h"

namespace vandrelle {
namespace {

constexpr int kTypedValueDialogWidth = 340;

}  // namespace

TypedValuePanel::TypedValuePanel(ModalAnswer<double> answer, TypedValueRequest request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), answer_(std::move(answer)), request_(std::move(request)) {
  set_name("typed_value_dialog");
  get_style_context()->add_class("dialog-card");
  set_size_request(kTypedValueDialogWidth, -1);
  set_margin_start(24);
  set_margin_end(24);
  pack_start(dialogLabel(request_.title, "typed_value_title", "dialog-title"), Gtk::PACK_SHRINK);

  entry_.set_name("typed_value_entry");
  entry_.set_placeholder_text("Enter value");
  entry_.get_accessible()->set_name("Enter value");
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  // A sign is accepted only when the range reaches below zero; otherwise any negative entry would
  // just be clamped up to min.
  acceptOnlyDecimals(entry_, request_.min < 0);
  entry_.set_text(projections::typedValuePrefill(request_.current));
  // Enter goes through signal_activate straight to apply rather than through a default button.
  entry_.set_activates_default(false);
  entry_.signal_activate().connect([this] { apply(); });
  pack_start(entry_, Gtk::PACK_SHRINK);

  Gtk::Button& cancel = dialogButton("Cancel", "typed_value_cancel", "dialog-cancel");
  cancel.signal_clicked().connect([this] { answer_.dismiss(); });
  Gtk::Button& applyButton = dialogButton("Apply", "typed_value_apply", "dialog-filled");
  applyButton.signal_clicked().connect([this] { apply(); });
  buttons_.set_halign(Gtk::ALIGN_END);
  buttons_.set_margin_top(8);
  buttons_.pack_start(cancel, Gtk::PACK_SHRINK);
  buttons_.pack_start(applyButton, Gtk::PACK_SHRINK);
  pack_start(buttons_, Gtk::PACK_SHRINK);
  show_all();
  // Focus and selection wait until the entry is mapped, so typing replaces the whole prefilled
  // text once the dialog is on screen.
  entry_.signal_map().connect([this] {
    entry_.grab_focus();
    entry_.select_region(0, -1);
  });
}

void TypedValuePanel::apply() {
  if (auto value = projections::readTypedValue(std::string(entry_.get_text()), request_.min, request_.max)) {
    answer_.give(*value);
  } else {
    answer_.dismiss();
  }
}

Task<std::optional<double>> showTypedValueDialog(ModalHost& host, TypedValueRequest request) {
  // The factory holds its own copy of the request and passes a copy to each panel it builds.
  return host.present<double>(ModalKind::dialog, [request = std::move(request)](const ModalAnswer<double>& answer) {
    return Gtk::manage(new TypedValuePanel(answer, request));
  });
}

}  // namespace vandrelle
