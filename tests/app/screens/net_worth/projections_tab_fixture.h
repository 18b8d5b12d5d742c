#pragma once

#include <string>

#include "app/screens/net_worth/projections_tab.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world with the projections tab as its page, and the moves a
// person makes on it.
class ProjectionsTabTest : public ScreenWorldTest {
 protected:
  // A new tab as the world's page, once its history has left the spinner.
  ProjectionsTab& showTab(int width = ScreenWorld::kDefaultWidth, int height = ScreenWorld::kDefaultHeight);
  ProjectionsTab& tab() { return *tab_; }

  std::string valueText(projections::AssumptionField field) { return tab_->row(field).valueText(); }
  double sliderValue(projections::AssumptionField field) { return tab_->row(field).slider().get_value(); }
  // Moves a row's slider as a drag would.
  void slide(projections::AssumptionField field, double position);
  // Presses the row's value, types `text` into the dialog and presses "Apply".
  void typeValue(projections::AssumptionField field, const std::string& text);
  // Presses the row's value and returns the dialog's field text, leaving it open.
  std::string openDialog(projections::AssumptionField field);
  // An account of `balance` in `currency`.
  void seedBalance(const std::string& id, double balance, const std::string& currency);

  std::string summaryText(const std::string& name);
  bool dialogOpen() { return world_.modalHost().depth() > 0; }

 private:
  ProjectionsTab* tab_ = nullptr;  // managed by the world's window
};

}  // namespace vandrelle::testkit
