#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/end_to_end/accessible_program.h"
#include "tests/end_to_end/program_input.h"
#include "tests/end_to_end/real_program.h"

namespace vandrelle::testkit {

// One person at the real program: the controls are found by their names on
// the accessibility bus and pressed where they are drawn, with XTest's
// pointer and keys on the program's X server, as a person's mouse and
// keyboard press them; the store is read with SQLite once the program ends.
class ProgramJourney : public RealProgram {
 protected:
  // Starts the program on the fixture's folders, with `environment` on top
  // of the fixture's, and waits for its bottom bar.
  void openProgram(const std::map<std::string, std::string>& environment = {});
  // Scrolls the control named `name` into view with the wheel when a
  // scroller hides it, and clicks the middle of what shows of it.
  void click(const std::string& name);
  // Clicks the field named `field` and types `text` into it.
  void clickAndType(const std::string& field, const std::string& text);
  // Walks the keyboard focus with Tab (Shift+Tab when `backwards`) to the
  // control named `name`; false when it never gets there.
  bool tabTo(const std::string& name, bool backwards = false);
  // Walks to the control named `name` with Tab and presses Space on it.
  void pressWithKeys(const std::string& name, bool backwards = false);
  // Walks to the field named `field` with Tab and types `text` into it.
  void typeInto(const std::string& field, const std::string& text, bool backwards = false);
  // Presses the key of the X keysym `symbol` (with Shift when `shifted`).
  void press(unsigned long symbol, bool shifted = false);
  // Waits until an element named `name` shows, or until none does.
  void waitFor(const std::string& name);
  void waitUntilGone(const std::string& name);
  // Asks the window to close, as a person does, and waits for the program
  // to end.
  void quit();
  // The first column of every row that `sql` gives over the program's
  // store, once it has ended.
  std::vector<std::string> stored(const std::string& sql) const;
  // The value the program stored under the preference `key`, empty when none.
  std::string storedPreference(const std::string& key) const;

  std::unique_ptr<AccessibleProgram> accessible_;
  std::unique_ptr<ProgramInput> input_;

 private:
  bool scrollIntoView(const std::string& name);

  // The names the last walk with Tab passed, for failure messages.
  std::string walked_;
};

}  // namespace vandrelle::testkit
