#pragma once

#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "app/widgets/charts/piggy_bank_chart.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A composition panel on a page of the screen world, with the pictures read
// from the source tree's assets/.
class PiggyBankChartTest : public ScreenWorldTest {
 protected:
  // A checking account, a broker with two holdings, a credit line in debt
  // and a mortgage, in EUR.
  static std::vector<Account> sampleAccounts();
  static std::vector<InvestmentHolding> sampleHoldings();

  // Shows a panel with the records in EUR (rates of the world's table) in a
  // window `width` wide.
  void showPanel(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings,
                 int width = 420, int height = 860);
  PiggyBankChart& panel() { return *panel_; }
  Gtk::Box& page() { return *page_; }

  // The texts of the legend's labels named `name`, in order.
  std::vector<std::string> legendTexts(const std::string& name);
  // A point in the middle of a section of the asset (or liability) ring,
  // in the rings canvas's coordinates.
  std::pair<double, double> sectionMiddle(bool liability, int index);

  ScopedEnvironmentVariable assets_{"VANDRELLE_ASSET_DIR", VANDRELLE_SOURCE_DIR};

 private:
  Gtk::Box* page_ = nullptr;         // managed by the window
  PiggyBankChart* panel_ = nullptr;  // managed by the page
};

}  // namespace vandrelle::testkit
