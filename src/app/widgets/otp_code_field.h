#pragma once

#include <gtkmm/entry.h>

#include <functional>
#include <string>

namespace vandrelle {

// The six-digit code field of the second-factor pages: large centred digits
// with wide spacing, the hint "000000", a number keyboard, at most six
// characters and no counter. Enter runs `onDone`. Letters are not filtered
// out: the page checks the length, the backend the rest. Its accessible name
// is "Verification code".
//
// Threads: main loop only.
class OtpCodeField : public Gtk::Entry {
 public:
  static constexpr int kMaxCharacters = 6;

  explicit OtpCodeField(std::function<void()> onDone);
  // Empties the field and the entry's undo history, so no code outlives the page.
  ~OtpCodeField() override;

 private:
  std::function<void()> onDone_;
};

}  // namespace vandrelle
