#pragma once

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <string>

#include "app/widgets/async_section.h"
#include "app/widgets/page_switch_box.h"
#include "platform/state/async_value.h"

namespace vandrelle {

// The faces of a section that keeps its content widgets while its value
// changes: a centred spinner, the error text ("Error: " and the message),
// and the content pages its owner adds (addPage). Sized to the face shown.
//
// Children named "<name>_spinner" and "<name>_error".
// Threads: main loop only.
class AsyncFaces : public PageSwitchBox {
 public:
  explicit AsyncFaces(const std::string& name);

  // Shows the spinner or the error for `value` as faceFor decides, and
  // returns true when the owner is to show its content instead.
  template <class T>
  bool showState(const AsyncValue<T>& value) {
    const auto face = faceFor(value);
    if (face == AsyncSectionFrame::Face::error) showError(value.error());
    if (face == AsyncSectionFrame::Face::loading) showLoading();
    return face == AsyncSectionFrame::Face::content;
  }
  void showLoading();
  void showError(std::exception_ptr error);

 private:
  // Widgets
  Gtk::Spinner spinner_;
  Gtk::Label error_;
};

}  // namespace vandrelle
