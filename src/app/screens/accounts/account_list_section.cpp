/*
 * Gives every account list section its caption, spinner and error label; a subclass packs its own
 * list after these and shows it only when showFace returns true.
 */
#include "app/screens/accounts/account_list_section.h"

#include "platform/async/error_message.h"

namespace vandrelle {

AccountListSection::AccountListSection(const std::string& caption)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), caption_(caption) {
  caption_.set_name("section_caption");
  caption_.get_style_context()->add_class("account-section-caption");
  caption_.set_xalign(0);
  pack_start(caption_, Gtk::PACK_SHRINK);
  spinner_.set_name("section_spinner");
  spinner_.set_size_request(32, 32);
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  error_.set_name("section_error");
  error_.get_style_context()->add_class("account-note");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  // No-show-all keeps a subclass's show_all from revealing the spinner or the error; only showFace
  // makes them visible.
  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&spinner_, &error_}) {
    part->set_no_show_all(true);
    pack_start(*part, Gtk::PACK_SHRINK);
  }
}

// A caller passing both waiting and an error would show both; the templated overload never does,
// since it reports a failure only when the value is not loading.
bool AccountListSection::showFace(bool waiting, std::exception_ptr error) {
  spinner_.set_visible(waiting);
  if (waiting) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
  // The error text is set only when there is an error, so the hidden label keeps its last message.
  error_.set_visible(error != nullptr);
  if (error) error_.set_text(errorMessage(error));
  return !waiting && !error;
}

}  // namespace vandrelle
