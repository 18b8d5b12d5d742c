/*
 * Implements the three faces of an asynchronous section in one vertical box. The spinner and the
 * error label are made fresh on each switch and discarded by clear. The content widget is kept in
 * content_ and only hidden, so a reload can show it again without rebuilding it. face_ records the
 * face shown.
 */
#include "app/widgets/async_section.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "platform/async/error_message.h"

namespace vandrelle {

AsyncSectionFrame::AsyncSectionFrame() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  get_style_context()->add_class("async-section");
}

std::string AsyncSectionFrame::errorText(std::exception_ptr error) { return "Error: " + errorMessage(error); }

// Drops the spinner or the error and hides the content, which is kept for a
// reload.
void AsyncSectionFrame::clear() {
  // Each child except the kept content is handed to dropped_ to be taken out of this box.
  for (Gtk::Widget* child : get_children())
    if (child != content_) dropped_.drop(*this, *child);
  if (content_) content_->hide();
}

void AsyncSectionFrame::showLoading() {
  face_ = Face::loading;
  clear();
  auto* spinner = Gtk::manage(new Gtk::Spinner());
  spinner->set_name("async_spinner");
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->set_size_request(32, 32);
  spinner->get_accessible()->set_name("Loading");
  spinner->start();
  pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
  spinner->show();
}

void AsyncSectionFrame::showError(std::exception_ptr error) {
  face_ = Face::error;
  clear();
  auto* label = Gtk::manage(new Gtk::Label(errorText(error)));
  label->set_name("async_error");
  label->get_style_context()->add_class("async-error");
  label->set_line_wrap(true);
  label->set_xalign(errorXAlign_);
  // A centred error (centreError) also centres its wrapped lines; the default alignment of 0 keeps
  // them left-aligned.
  label->set_justify(errorXAlign_ > 0 ? Gtk::JUSTIFY_CENTER : Gtk::JUSTIFY_LEFT);
  label->set_selectable(false);
  pack_start(*label, Gtk::PACK_SHRINK);
  label->show();
}

void AsyncSectionFrame::showContent(Gtk::Widget& content) {
  // The same widget passed again is shown again rather than packed a second time.
  if (content_ == &content) {
    showKeptContent();
    return;
  }
  if (content_) {
    // A different content replaces the old one, which is dropped rather than kept hidden.
    dropped_.drop(*this, *content_);
    content_ = nullptr;
  }
  clear();
  face_ = Face::content;
  content_ = &content;
  pack_start(content, Gtk::PACK_EXPAND_WIDGET);
  content.show_all();
}

void AsyncSectionFrame::showKeptContent() {
  face_ = Face::content;
  clear();
  content_->show();
}

}  // namespace vandrelle
