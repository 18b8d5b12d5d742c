#pragma once

#include <gtest/gtest.h>
#include <gtkmm/widget.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/app/screens/controls/real_press.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

// One row of a screen's table of controls: the control as its screen names
// it, how a person presses it, and what the press must do, read back from
// the widgets, the accessibility tree or the store.
template <class Screen>
struct ControlRow {
  using Find = std::function<Gtk::Widget&(Screen&)>;

  std::string control;
  PressBy by = PressBy::pointer;
  guint key = GDK_KEY_space;  // the key pressed once Tab has reached the control
  std::function<void(Screen&)> prepare;            // seeds and shows the screen
  Find find;                                        // the widget that takes the press
  std::string effect;                               // what the press must do, for the failure message
  std::function<bool(Screen&)> done;               // waits until the press has done it
  // A gesture other than a click or a key (a drag), given through the X server.
  std::function<void(Screen&, Gtk::Widget&)> gesture;
};

// The rows by mouse and by keyboard of one control.
template <class Screen>
std::vector<ControlRow<Screen>> byPointerAndKeys(ControlRow<Screen> row, guint key = GDK_KEY_space) {
  ControlRow<Screen> keys = row;
  keys.by = PressBy::keyboard;
  keys.key = key;
  row.by = PressBy::pointer;
  return {row, keys};
}

template <class Screen>
std::vector<ControlRow<Screen>> joined(std::initializer_list<std::vector<ControlRow<Screen>>> parts) {
  std::vector<ControlRow<Screen>> rows;
  for (const auto& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// A test name from the control's words and the way it is pressed.
template <class Screen>
std::string controlRowName(const ::testing::TestParamInfo<ControlRow<Screen>>& info) {
  std::string name;
  bool upper = true;
  for (char c : info.param.control) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name + (info.param.by == PressBy::pointer ? "ByPointer" : "ByKeyboard");
}

template <class Screen>
void PrintTo(const ControlRow<Screen>& row, std::ostream* out) {
  *out << row.control << " by " << pressByName(row.by);
}

// Presses the row's control through the X server and checks that it has an
// accessible name in the window's accessibility tree and that the press did
// what the row says.
template <class Screen>
void runControlRow(std::type_identity_t<Screen>& screen, Gtk::Window& window, const ControlRow<Screen>& row) {
  SCOPED_TRACE(row.control + " by " + pressByName(row.by));
  if (row.prepare) row.prepare(screen);
  if (::testing::Test::HasFatalFailure()) return;
  Gtk::Widget& control = row.find(screen);
  if (row.gesture) {
    // A gesture's widget is the row it moves, not a control of its own.
    ASSERT_TRUE(waitUntilOnScreen(control));
    scrollIntoView(control);
    row.gesture(screen, control);
  } else {
    EXPECT_FALSE(std::string(control.get_accessible()->get_name()).empty())
        << "\"" << control.get_name() << "\" has an accessible name";
    EXPECT_TRUE(isInAccessibleTree(control)) << "\"" << control.get_name() << "\" is in the accessibility tree";
    ASSERT_TRUE(pressThroughX(window, control, Press{.way = row.by, .keyval = row.key}));
  }
  EXPECT_TRUE(row.done(screen)) << row.control << " pressed by " << pressByName(row.by) << ": " << row.effect;
}

}  // namespace vandrelle::testkit

namespace vandrelle::testkit {

// How far above a route's panel the dismissing click lands.
inline constexpr int kAbovePanel = 20;

// The two ways a person dismisses a route without an answer: Escape with
// the focus in `field`, and a click on the dimmed page just above the
// route's visible panel (`panel`).
template <class Screen>
std::vector<ControlRow<Screen>> dismissRows(const std::string& route, std::function<void(Screen&)> prepare,
                                            typename ControlRow<Screen>::Find field,
                                            typename ControlRow<Screen>::Find panel,
                                            std::function<bool(Screen&)> dismissed) {
  return {ControlRow<Screen>{.control = route + " Escape",
                             .by = PressBy::keyboard,
                             .key = GDK_KEY_Escape,
                             .prepare = prepare,
                             .find = field,
                             .effect = "closes without an answer",
                             .done = dismissed},
          ControlRow<Screen>{.control = route + " scrim",
                             .prepare = prepare,
                             .find = panel,
                             .effect = "a click on the dimmed page above the panel closes without an answer",
                             .done = dismissed,
                             .gesture = [](Screen&, Gtk::Widget& shown) {
                               clickWithPointer(shown, shown.get_allocated_width() / 2, -kAbovePanel);
                             }}};
}

}  // namespace vandrelle::testkit
