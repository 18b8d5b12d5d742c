/*
 * Asks for an authenticator name in a modal dialog and yields it: Enter in the field or Continue
 * gives the text with its whitespace trimmed, and Cancel dismisses. buildDialog makes the card
 * whenever the host presents it, and showAuthenticatorNameDialog returns the host's task for the
 * answer.
 */
#include "app/screens/settings/authenticator_name_dialog.h"

#include <gtkmm/box.h>

#include "app/widgets/dialog_parts.h"
#include "app/widgets/labeled_text_field.h"
#include "platform/text/white_space_trim.h"

namespace vandrelle {
namespace {

constexpr int kAuthenticatorDialogWidth = 340;

Gtk::Widget* buildDialog(const ModalAnswer<std::string>& answer) {
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
  card->set_name("authenticator_name_dialog");
  card->get_style_context()->add_class("dialog-card");
  card->set_size_request(kAuthenticatorDialogWidth, -1);
  card->set_margin_start(24);
  card->set_margin_end(24);
  card->pack_start(dialogLabel("Name your Authenticator", "authenticator_name_title", "dialog-title"),
                   Gtk::PACK_SHRINK);

  auto* field = Gtk::manage(new LabeledTextField("authenticator_name", "Authenticator Name", "", {}));
  Gtk::Entry& entry = field->entry();
  entry.set_placeholder_text("e.g. Vandrelle on iPhone");
  // Shared by Enter and Continue. The entry is captured by reference, which holds because the card
  // owns the field; an all-blank name is given as an empty string, since nothing here refuses it.
  auto proceed = [answer, &entry] { answer.give(std::string(trimWhiteSpace(entry.get_text().raw()))); };
  entry.signal_activate().connect(proceed);
  card->pack_start(*field, Gtk::PACK_SHRINK);

  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(8);
  Gtk::Button& cancel = dialogButton("Cancel", "authenticator_name_cancel", "dialog-cancel");
  cancel.signal_clicked().connect([answer] { answer.dismiss(); });
  Gtk::Button& proceedButton = dialogButton("Continue", "authenticator_name_continue", "dialog-filled");
  proceedButton.signal_clicked().connect(proceed);
  buttons->pack_start(cancel, Gtk::PACK_SHRINK);
  buttons->pack_start(proceedButton, Gtk::PACK_SHRINK);
  card->pack_start(*buttons, Gtk::PACK_SHRINK);
  card->show_all();
  // Focus is taken once the entry is mapped, after the host has shown the card, rather than now
  // while it is not yet on screen.
  entry.signal_map().connect([&entry] { entry.grab_focus(); });
  return card;
}

}  // namespace

Task<std::optional<std::string>> showAuthenticatorNameDialog(ModalHost& host) {
  return host.present<std::string>(ModalKind::dialog, [](const ModalAnswer<std::string>& answer) {
    return buildDialog(answer);
  });
}

}  // namespace vandrelle
