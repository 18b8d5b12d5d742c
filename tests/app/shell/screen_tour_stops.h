#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_context.h"
#include "tests/app/shell/screen_tour_store.h"

namespace vandrelle::testkit {

// What a stop of the tour may do once its page is on screen.
class TourGuide {
 public:
  virtual ~TourGuide() = default;
  virtual const ScreenContext& context() = 0;
  // Presses the first control of that name on show in the window: a
  // button's own activation, else a click at its centre.
  virtual void press(const std::string& name) = 0;
};

// One picture of the tour: the shell's page `page` (with `account` chosen
// for the account page), and what `open` puts over it (a sheet, a dialog, a
// tab), if anything.
struct TourStop {
  std::string name;
  int page;
  std::function<void(TourGuide&)> open;
  std::optional<std::string> account;
};

// Every page of the bottom bar and the More page, every tab, and each sheet
// and dialog they open, with the tour's store behind them.
const std::vector<TourStop>& tourStops();

}  // namespace vandrelle::testkit
