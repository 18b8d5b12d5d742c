/*
 * Builds the confirmation card and presents it through the modal host. The Cancel and confirm
 * buttons each give the answer object a fixed boolean, and the host's optional answer becomes a
 * plain bool. The card is a vertical box holding the title, the message and a right-aligned button
 * row, with keyboard focus placed on Cancel once the card is mapped.
 */
#include "app/utils/confirmation_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/label.h>

#include "app/widgets/dialog_parts.h"

namespace vandrelle {
namespace {

Gtk::Button& answerButton(const std::string& text, const char* name, const char* styleClass,
                          const ModalAnswer<bool>& answer, bool value) {
  Gtk::Button& button = dialogButton(text, name, styleClass);
  // The answer and the value are captured by copy, so the handler does not depend on this
  // function's frame.
  button.signal_clicked().connect([answer, value] { answer.give(value); });
  return button;
}

Gtk::Widget* buildConfirmationDialog(const std::string& message, const std::string& title, const ConfirmationLook& look,
                         const ModalAnswer<bool>& answer) {
  auto* card = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16));
  card->set_name("confirmation_dialog");
  card->get_style_context()->add_class("dialog-card");
  card->set_size_request(320, -1);
  card->set_margin_start(24);
  card->set_margin_end(24);
  Gtk::Label& titleLabel = dialogLabel(title, "confirmation_title", "dialog-title");
  Gtk::Label& messageLabel = dialogLabel(message, "confirmation_message", "dialog-message");
  if (look.warning) {
    titleLabel.get_style_context()->add_class("warning");
    messageLabel.get_style_context()->add_class("warning");
  }
  card->pack_start(titleLabel, Gtk::PACK_SHRINK);
  card->pack_start(messageLabel, Gtk::PACK_SHRINK);

  auto* buttons = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_margin_top(8);
  Gtk::Button& cancel = answerButton("Cancel", "confirmation_cancel", "dialog-cancel", answer, false);
  buttons->pack_start(cancel, Gtk::PACK_SHRINK);
  // The confirm button keeps the name "confirmation_delete" and the danger style whatever its
  // label, so look.confirmLabel changes only its text.
  Gtk::Button& confirm =
      answerButton(look.confirmLabel, "confirmation_delete", "danger-button", answer, true);
  buttons->pack_start(confirm, Gtk::PACK_SHRINK);
  card->pack_start(*buttons, Gtk::PACK_SHRINK);
  // The keyboard starts in the dialog, on the harmless answer.
  cancel.signal_map().connect([&cancel] { cancel.grab_focus(); });
  return card;
}

}  // namespace

Task<bool> showConfirmationDialog(ModalHost& host, const std::string& message, const std::string& title) {
  return showConfirmationDialog(host, message, title, ConfirmationLook{});
}

Task<bool> showConfirmationDialog(ModalHost& host, const std::string& message, const std::string& title,
                                  const ConfirmationLook& look) {
  // A dismissal without an answer, such as Escape or a click outside, gives an empty optional and
  // so false.
  return host
      .present<bool>(ModalKind::dialog,
                     [&](const ModalAnswer<bool>& answer) { return buildConfirmationDialog(message, title, look, answer); })
      .next([](std::optional<bool> answer) { return answer.value_or(false); });
}

}  // namespace vandrelle
