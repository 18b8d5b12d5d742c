/*
 * Checks that the projections tab loses its state when the net-worth page switches to accounts and
 * back. The old tab widget is removed, and the new one shows the default assumptions and chart.
 */
#include <gtest/gtest.h>

#include "app/screens/net_worth/projections_tab.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/net_worth/net_worth_page_fixture.h"
#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {
namespace {

using Field = projections::AssumptionField;

class ProjectionsPageTest : public NetWorthPageTest {
 protected:
  ProjectionsTab& projections() {
    return dynamic_cast<ProjectionsTab&>(WidgetFinder::requireByName(*page_, "projections_tab"));
  }
};

TEST_F(ProjectionsPageTest, LeavingForAccountsAndComingBackRestoresTheDefaults) {
  showPage();
  selectTab(NetWorthScreen::kProjections);
  // 0.5 on the cubic contribution track is €6250, a value clearly away from the €500 default.
  projections().row(Field::monthlyContribution).slider().set_value(0.5);
  projections().row(Field::totalYears).slider().set_value(40);
  ASSERT_EQ("€6250", projections().row(Field::monthlyContribution).valueText());
  ASSERT_EQ("40 yrs", projections().row(Field::totalYears).valueText());

  selectTab(NetWorthScreen::kAccounts);
  EXPECT_EQ(nullptr, WidgetFinder::findByName(*page_, "projections_tab")) << "the tab is gone with its state";
  selectTab(NetWorthScreen::kProjections);
  EXPECT_EQ("€500", projections().row(Field::monthlyContribution).valueText());
  EXPECT_EQ("25 yrs", projections().row(Field::totalYears).valueText());
  // The default 25 total years give 26 points, which fits one point per year from 0 through 25.
  EXPECT_EQ(26u, projections().projectionChart().points().size());
}

}  // namespace
}  // namespace vandrelle::testkit
