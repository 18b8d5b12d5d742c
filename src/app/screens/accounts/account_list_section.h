#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <string>

#include "platform/state/async_value.h"

namespace vandrelle {

// What the lists of the account page share: their caption, then a centred
// spinner while the list loads, or the error's text when it fails, in place
// of the list the section shows.
//
// Children named "section_caption", "section_spinner", "section_error".
//
// Threads: main loop only.
class AccountListSection : public Gtk::Box {
 protected:
  explicit AccountListSection(const std::string& caption);

  // Shows the spinner or the error for `value`; true when the list shows.
  template <class T>
  bool showFace(const AsyncValue<T>& value) {
    const bool failed = value.hasError() && !value.isLoading();
    return showFace(!value.hasValue() && !failed, failed ? value.error() : nullptr);
  }
  // The spinner while `waiting`, else the error when there is one.
  bool showFace(bool waiting, std::exception_ptr error);

 private:

  // Widgets
  Gtk::Label caption_;
  Gtk::Spinner spinner_;
  Gtk::Label error_;
};

}  // namespace vandrelle
