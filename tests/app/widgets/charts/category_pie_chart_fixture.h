#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/charts/category_pie_chart.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A category donut card on a page of the screen world.
class CategoryPieChartTest : public ScreenWorldTest {
 protected:
  // {Groceries 1250, Travel 1726}, as the ledger gives them (largest first).
  static CategoryTotals groceriesAndTravel();

  // Shows a card with `figures` in EUR in a window `width` wide.
  void showCard(const CategoryTotals& figures, int width = 420, bool isIncome = false);
  CategoryPieChart& card() { return *card_; }
  Gtk::Box& page() { return *page_; }

  // The texts of the labels named `name` in the legend's rows, in order.
  std::vector<std::string> legendTexts(const std::string& name);

  // Moves the X pointer onto the middle of section `index`'s ring, or off
  // the donut onto the page.
  void touchSection(int index);
  void movePointerOffTheDonut();

 private:
  Gtk::Box* page_ = nullptr;       // managed by the window
  CategoryPieChart* card_ = nullptr;  // managed by the page
};

}  // namespace vandrelle::testkit
