/*
 * Drives the real program as one person. openProgram starts it, waits for its window, and then
 * creates the accessibility view and the X input used by every later call, so it must come first.
 * Controls are looked up by name through accessible_. click scrolls a control into view with the
 * wheel and clicks its centre, while tabTo walks the focus with Tab for the keyboard helpers. quit
 * closes the window and waits for the process to end, after which stored and storedPreference read
 * the files it left.
 */
#include "tests/end_to_end/program_journey.h"

#include <X11/keysym.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "embedding/app_entry_point.h"
#include "tests/app/database/sqlite_file.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

using namespace std::chrono_literals;

// More than any page or sheet has controls before the ones the journeys use.
constexpr int kProgramJourneyMaxTabs = 80;
// Wheel steps in one direction before the other is tried; more than the
// longest page needs.
constexpr int kProgramJourneyMaxWheelSteps = 40;

}  // namespace

void ProgramJourney::openProgram(const std::map<std::string, std::string>& environment) {
  // The window id is needed before ProgramInput can give that window the focus.
  start(environment);
  const unsigned long window = waitForWindow();
  // Zero means no single viewable window came; the assert returns from openProgram with the
  // program's error log.
  ASSERT_NE(0u, window) << programErrors();
  accessible_ = std::make_unique<AccessibleProgram>(VANDRELLE_APPLICATION_ID);
  input_ = std::make_unique<ProgramInput>(xServer_.display(), window);
  // The bottom bar's "More" having a visible box is taken as the sign that the shell has drawn,
  // and the wait allows up to 30s.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->visibleBoxOf("More").has_value(); }, 30s)) << programErrors();
}

// Wheel steps over the scroller until the control shows: down first, then,
// once the view stops moving, up.
bool ProgramJourney::scrollIntoView(const std::string& name) {
  // A direction of 1 makes wheelAt send button 5, so scrolling starts downwards.
  int direction = 1;
  // The budget is 2 × 40 = 80 wheel steps, enough to run the longest page down and then back up.
  for (int step = 0; step < 2 * kProgramJourneyMaxWheelSteps; ++step) {
    if (accessible_->visibleBoxOf(name)) return true;
    const auto scroller = accessible_->scrollerAround(name);
    // A hidden control with no scroller around it can never be scrolled into view.
    if (!scroller) return false;
    input_->wheelAt(scroller->box.x + scroller->box.width / 2, scroller->box.y + scroller->box.height / 2, direction);
    // A step counts as moved only when the scroller's position changes within 2s; at either end of
    // the page it stays put.
    const bool moved = pumpUntil(
        [&] {
          const auto now = accessible_->scrollerAround(name);
          return now && now->position != scroller->position;
        },
        2s);
    // With a control above the view, the down steps stall at the bottom, the direction turns to
    // up, and a second stall means the control cannot be reached.
    if (!moved && direction == -1) return false;
    if (!moved) direction = -1;
  }
  // Once the budget is spent, the control counts only if it shows now.
  return accessible_->visibleBoxOf(name).has_value();
}

void ProgramJourney::click(const std::string& name) {
  // The control must exist at all before scrolling is tried, so a missing control fails with this
  // message instead of a scroll failure.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows(name); }, 10s)) << "no \"" << name << "\"\n"
                                                                        << programErrors() << accessible_->outline();
  ASSERT_TRUE(scrollIntoView(name)) << "\"" << name << "\" never came into view\n" << accessible_->outline();
  const auto box = accessible_->visibleBoxOf(name);
  // The box is read again after scrolling, because the view may have moved between the last check
  // and this read.
  ASSERT_TRUE(box) << "\"" << name << "\" went out of view\n" << accessible_->outline();
  input_->clickAt(box->x + box->width / 2, box->y + box->height / 2);
}

void ProgramJourney::clickAndType(const std::string& field, const std::string& text) {
  ASSERT_NO_FATAL_FAILURE(click(field));
  // Typing before the click has given the field the focus would send the text to whatever held it
  // before.
  ASSERT_TRUE(pumpUntil([&] { return accessible_->focusedName() == field; }, 5s))
      << "a click did not put the focus in \"" << field << "\"\n"
      << accessible_->outline();
  input_->type(text);
}

bool ProgramJourney::tabTo(const std::string& name, bool backwards) {
  std::string focused = accessible_->focusedName();
  // walked_ is reset on each walk and starts with the name that held the focus when it began.
  walked_ = "\"" + focused + "\"";
  // The walk stops either on the named control or after 80 presses.
  for (int tabs = 0; tabs < kProgramJourneyMaxTabs && focused != name; ++tabs) {
    const std::string before = focused;
    input_->press(XK_Tab, backwards);
    // An empty name is mostly the moment between one element's focus and
    // the next one's.
    pumpUntil([&] { return (focused = accessible_->focusedName()) != before && !focused.empty(); }, 2s);
    // Every press adds an entry, repeats included, so a stall shows in the failure message as the
    // same name many times.
    walked_ += " \"" + focused + "\"";
  }
  return focused == name;
}

void ProgramJourney::pressWithKeys(const std::string& name, bool backwards) {
  ASSERT_TRUE(tabTo(name, backwards)) << "Tab never reached \"" << name << "\"; it walked " << walked_ << "\n"
                                      << accessible_->outline();
  // Space activates the control that holds the focus.
  input_->press(XK_space);
}

void ProgramJourney::typeInto(const std::string& field, const std::string& text, bool backwards) {
  ASSERT_TRUE(tabTo(field, backwards)) << "Tab never reached the field \"" << field << "\"; it walked " << walked_
                                       << "\n"
                                       << accessible_->outline();
  input_->type(text);
}

void ProgramJourney::press(unsigned long symbol, bool shifted) { input_->press(symbol, shifted); }

void ProgramJourney::waitFor(const std::string& name) {
  ASSERT_TRUE(pumpUntil([&] { return accessible_->shows(name); }, 10s)) << "no \"" << name << "\"\n"
                                                                        << programErrors() << accessible_->outline();
}

void ProgramJourney::waitUntilGone(const std::string& name) {
  ASSERT_TRUE(pumpUntil([&] { return !accessible_->shows(name); }, 10s)) << "\"" << name << "\" stayed\n"
                                                                         << accessible_->outline();
}

void ProgramJourney::quit() {
  input_->close();
  // Resetting input_ afterwards closes the X connection through ProgramInput's destructor once the
  // program has ended.
  ASSERT_TRUE(program_->waitForExit(20s)) << "the program did not end\n" << programErrors();
  input_.reset();
}

std::vector<std::string> ProgramJourney::stored(const std::string& sql) const {
  // The path comes from the fixture's own device_, not from running_.
  SqliteFile store(supportFolder() / "vandrelle_drift.db");
  return store.column(sql);
}

std::string ProgramJourney::storedPreference(const std::string& key) const {
  const auto text = readFile(supportFolder() / "preferences.json");
  // A missing file reads as empty and gives "" without being parsed.
  if (text.empty()) return "";
  const auto preferences = nlohmann::json::parse(text);
  // Preference keys are stored under the "vandrel." prefix.
  const auto value = preferences.find("vandrel." + key);
  if (value == preferences.end()) return "";
  // Values that are not strings come back as JSON text, so true gives "true" and 3 gives "3".
  return value->is_string() ? value->get<std::string>() : value->dump();
}

}  // namespace vandrelle::testkit
