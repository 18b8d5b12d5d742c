#pragma once

#include <sigc++/connection.h>

#include <string>
#include <vector>

#include "app/screens/home/home_screen.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {

// A screen world with the home dashboard, and ways to seed what it shows.
class HomeTest : public ScreenWorldTest {
 protected:
  HomeTest();
  ~HomeTest() override;

  // Shows a new home page as the world's page.
  HomeScreen& showHome(int width = ScreenWorld::kDefaultWidth, int height = ScreenWorld::kDefaultHeight);
  // Shows managed `section` alone as the world's page.
  template <class Section>
  Section& showSection(Section& section, int width = ScreenWorld::kDefaultWidth) {
    world_.show(section, width);
    return section;
  }

  // Gives the world's window a new width, keeping its page.
  void resize(int width);

  void seedBudget(const std::string& id, const std::string& category, double limit);
  void seedGoal(const std::string& id, const std::string& name, double current, double target);
  // An expense of this month in the account "a".
  void seedSpending(const std::string& id, const std::string& category, double amount);
  // Runs SQL on the store's own connection (to make a table unreadable).
  void runSql(const std::string& sql);

  int pageIndex();
  // How often invalidateAll ran since the fixture started.
  int invalidations() const { return invalidations_; }

 private:
  int invalidations_ = 0;
  sigc::connection recurringWatch_;
};

}  // namespace vandrelle::testkit
