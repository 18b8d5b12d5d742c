#pragma once

#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "app/widgets/charts/allocation_donut_card.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// The two allocation donut cards, one above the other, on a page of the
// screen world, in EUR with one US dollar at 0.8 euro.
class AllocationChartTest : public ScreenWorldTest {
 protected:
  static Account account(const std::string& id, const std::string& type, double balance);
  static InvestmentHolding holding(const std::string& id, const std::string& accountId, const std::string& assetClass,
                                   double value);
  // Stocks worth 6,000 and art worth -500, in a broker account of 1,000 that
  // counts only through them; a line of credit at -1,500; a checking
  // account at -200.
  static std::vector<Account> someAccounts();
  static std::vector<InvestmentHolding> someHoldings();

  // Shows both cards with these records in a window `width` wide.
  void showCards(const std::vector<Account>& accounts, const std::vector<InvestmentHolding>& holdings,
                 int width = 420);
  AllocationDonutCard& assets() { return *assets_; }
  AllocationDonutCard& debts() { return *debts_; }
  Gtk::Box& page() { return *page_; }

  // The texts of the labels named `name` in the legend's rows of `card`.
  static std::vector<std::string> legendTexts(AllocationDonutCard& card, const std::string& name);
  static bool showing(AllocationDonutCard& card, const std::string& name);

  // Moves the X pointer onto the middle of section `index`'s ring of `card`,
  // the donut's centre, or a corner of the donut's box outside the ring.
  void touchSection(AllocationDonutCard& card, int index);
  void pointAtHole(AllocationDonutCard& card);
  void pointOutsideTheRing(AllocationDonutCard& card);

 private:
  Gtk::Box* page_ = nullptr;              // managed by the window
  AllocationDonutCard* assets_ = nullptr;  // managed by the page
  AllocationDonutCard* debts_ = nullptr;   // managed by the page
};

}  // namespace vandrelle::testkit
