#pragma once

#include <gtkmm/box.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/state/async_value.h"
#include "platform/ui/dropped_widgets.h"

namespace vandrelle {

// The part of AsyncSection that does not depend on the value type: which of
// its three faces shows. Children named "async_spinner" and "async_error".
//
// Threads: main loop only.
class AsyncSectionFrame : public Gtk::Box {
 public:
  enum class Face { loading, error, content };

  Face face() const { return face_; }

  // "Error: " and the error's message, as a section shows a failed value.
  static std::string errorText(std::exception_ptr error);

  // The error text centred in the section rather than at its start.
  void centreError() { errorXAlign_ = 0.5f; }

 protected:
  AsyncSectionFrame();

  void showLoading();
  void showError(std::exception_ptr error);
  // Replaces the content by managed `content`.
  void showContent(Gtk::Widget& content);
  // Shows the content built last again.
  void showKeptContent();
  bool hasContent() const { return content_ != nullptr; }

 private:
  void clear();

  Face face_ = Face::loading;
  float errorXAlign_ = 0;
  Gtk::Widget* content_ = nullptr;  // managed by this box while shown
  DroppedWidgets dropped_;
};

// Which face shows `value`: its content while it holds a value and has not
// failed since (a reload keeps the content), the error once it failed, the
// spinner while it loads for the first time; none (the face shown stays)
// while it reloads after a failure.
template <class T>
std::optional<AsyncSectionFrame::Face> faceFor(const AsyncValue<T>& value) {
  const bool failed = value.hasError() && !value.isLoading();
  if (value.hasValue() && !failed) return AsyncSectionFrame::Face::content;
  if (failed) return AsyncSectionFrame::Face::error;
  if (!value.hasError()) return AsyncSectionFrame::Face::loading;
  return std::nullopt;
}

// A section that shows an asynchronous value: a centred spinner while it
// loads, "Error: " and the message when it failed, else the content that
// `build` makes from the value. While a value reloads the section keeps what
// it showed (the content or the error), so a recomputation does not flash.
//
// Threads: main loop only.
template <class T>
class AsyncSection : public AsyncSectionFrame {
 public:
  // `build` returns a managed widget for a value.
  using Build = std::function<Gtk::Widget&(const T& value)>;

  explicit AsyncSection(Build build) : build_(std::move(build)) { showLoading(); }

  void set(const AsyncValue<T>& value) {
    if (value.isLoading()) {
      if (value.hasValue() && hasContent()) {
        showKeptContent();
      } else if (value.hasValue()) {
        showContent(build_(value.value()));
      } else if (!value.hasError()) {
        showLoading();
      }
      return;
    }
    if (value.hasError()) {
      showError(value.error());
    } else if (value.hasValue()) {
      showContent(build_(value.value()));
    }
  }

 private:
  Build build_;
};

}  // namespace vandrelle
