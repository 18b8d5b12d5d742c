#pragma once

#include <gtest/gtest.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <type_traits>

#include "platform/ui/widget_finder.h"
#include "tests/app/screens/controls/real_press.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"

namespace vandrelle::testkit {

// One row of a screen's control table: the control, how it is pressed, and
// what the press must do, read from the widgets, the accessibility tree or
// the store. `reach` brings up what the control lies on (a sheet, a menu)
// and returns the control; `opened`, when set, is the pop-up the press
// opens, kept as a picture in both themes.
template <class Fixture>
struct ControlRow {
  std::string control;  // letters, digits and _ only: a part of the test's name
  Press press;
  std::function<Gtk::Widget&(Fixture&)> reach;
  std::function<bool(Fixture&)> done;
  std::function<Gtk::Widget*(Fixture&)> opened = nullptr;
  // Where within the control the pointer lands, when not at its centre's
  // own widget (a row's title, clear of the control at the row's end).
  std::string aim = {};
};

template <class Fixture>
void PrintTo(const ControlRow<Fixture>& row, std::ostream* os) {
  *os << row.control << " by " << row.press.name();
}

// "AddButton_Pointer" for the table's parameterised test names.
template <class Row>
std::string controlRowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.control + "_" + info.param.press.name();
}

// Presses the row's control through the X server and waits for its effect.
// `screen` names the pictures of what it opened.
template <class Fixture>
void runControlRow(std::type_identity_t<Fixture>& fixture, Gtk::Window& window, const ControlRow<Fixture>& row, const std::string& screen) {
  Gtk::Widget& control = row.reach(fixture);
  if (::testing::Test::HasFatalFailure()) return;
  EXPECT_TRUE(isNamedForScreenReaders(control)) << row.control << " has a name in the accessibility tree";
  EXPECT_TRUE(iconNamesItsTooltip(control)) << row.control << " shows only an icon: its tooltip names it";
  Gtk::Widget& target = row.aim.empty() || row.press.way != PressBy::pointer
                            ? control
                            : WidgetFinder::requireByName(control, row.aim);
  ASSERT_TRUE(pressThroughX(window, target, row.press))
      << "the keyboard reaches " << row.control << "; the focus stopped at "
      << (window.get_focus() ? std::string(window.get_focus()->get_name()) : std::string("nothing"));
  EXPECT_TRUE(pumpUntil([&] { return row.done(fixture); })) << row.control << " by " << row.press.name();
  if (!row.opened) return;
  Gtk::Widget* popup = row.opened(fixture);
  ASSERT_NE(nullptr, popup);
  ASSERT_TRUE(pumpUntil([&] { return popup->get_mapped(); }));
  // Opened by the keyboard it looks the same; one pair of pictures is enough.
  if (row.press.way == PressBy::pointer) {
    shootPopupInBothThemes(window, *popup, [&] { clickCentre(target); }, screen + "_" + row.control);
    return;
  }
  pressKeyThroughX(window, GDK_KEY_Escape);
  EXPECT_TRUE(pumpUntil([&] { return !popup->get_mapped(); }));
}

}  // namespace vandrelle::testkit
