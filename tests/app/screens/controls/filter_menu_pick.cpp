/*
 * Drives a net-worth filter's pop-up once a press has opened it: it finds the second choice by
 * name, picks it through real input and waits for the filter to take it. It returns false rather
 * than failing when the pop-up never maps, offers fewer than two choices or never settles.
 */
#include "tests/app/screens/controls/filter_menu_pick.h"

#include <gtest/gtest.h>

#include "app/widgets/charts/net_worth_filter_menu.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {

bool filterPicksItsSecondChoice(Gtk::Window& window, NetWorthFilterMenu& filter, PressBy by,
                                const std::string& shot) {
  if (!pumpUntil([&] { return filter.popover().get_mapped(); })) return false;
  if (filter.choices().size() < 2) return false;
  const std::string wanted = filter.choices()[1].value;
  auto& entry = WidgetFinder::requireByName(filter.popover(), "filter_choice_" + wanted);
  EXPECT_TRUE(isUnderApplicationAccessible(entry));
  EXPECT_TRUE(pickMenuItem(window, entry, by));
  // Both conditions must hold together, so the pop-up is already closed when
  // shootPopupInBothThemes checks whether it has to reopen it.
  if (!pumpUntil([&] { return filter.selectedValue() == wanted && !filter.popover().get_mapped(); })) return false;
  // clickCentre on the filter itself reopens the pop-up for each theme's picture.
  if (by == PressBy::pointer) shootPopupInBothThemes(window, filter.popover(), [&] { clickCentre(filter); }, shot);
  return true;
}

}  // namespace vandrelle::testkit
