/*
 * Sets up the two fixed faces as the first pages of the page switch: a spinner and an error label,
 * both named after the owner's name. showLoading and showError restart or refill the face and
 * switch to it.
 */
#include "app/widgets/async_faces.h"

namespace vandrelle {

AsyncFaces::AsyncFaces(const std::string& name) {
  spinner_.set_name(name + "_spinner");
  spinner_.set_halign(Gtk::ALIGN_CENTER);
  spinner_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  spinner_.get_accessible()->set_name("Loading");
  error_.set_name(name + "_error");
  error_.get_style_context()->add_class("async-error");
  error_.set_line_wrap(true);
  error_.set_xalign(0);
  error_.set_valign(Gtk::ALIGN_START);
  addPage(spinner_);
  addPage(error_);
}

void AsyncFaces::showLoading() {
  spinner_.start();
  showPage(spinner_);
}

void AsyncFaces::showError(std::exception_ptr error) {
  error_.set_text(AsyncSectionFrame::errorText(error));
  showPage(error_);
}

}  // namespace vandrelle
