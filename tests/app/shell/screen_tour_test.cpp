#include <gtkmm/spinner.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/providers/providers.h"
#include "app/shell/app_shell.h"
#include "app/shell/page_index.h"
#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/shell/screen_tour_stops.h"
#include "tests/app/shell/screen_tour_store.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle::testkit {
namespace {

// A theme and a window size the tour is taken in.
struct TourView {
  const char* theme;  // "light" or "dark"
  int width;
  int height;
  std::string folder() const { return std::string(theme) + "-" + std::to_string(width); }
};

// "light1280": the view as the test's name and its printed parameter say it.
std::string tourViewName(const TourView& view) { return std::string(view.theme) + std::to_string(view.width); }
void PrintTo(const TourView& view, std::ostream* out) { *out << tourViewName(view); }

const TourView kTourViews[] = {{"light", 1280, 720}, {"dark", 1280, 720}, {"light", 420, 860}, {"dark", 420, 860}};

bool anySpinnerTurning(Gtk::Widget& widget) {
  if (!widget.get_mapped()) return false;
  if (auto* spinner = dynamic_cast<Gtk::Spinner*>(&widget)) return spinner->property_active();
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : container->get_children())
      if (anySpinnerTurning(*child)) return true;
  return false;
}

// The whole shell of the app in a screen world with the tour's store, shown
// in one view; each stop is opened as the app opens it, then kept.
class ScreenTourTest : public ScreenWorldTest, public ::testing::WithParamInterface<TourView>, private TourGuide {
 protected:
  void SetUp() override {
    seedTourStore(world_);
    const TourView& view = GetParam();
    ThemeHost::instance().apply(view.theme == std::string("dark") ? AppTheme::darkTheme() : AppTheme::lightTheme());
    shell_ = Gtk::manage(new AppShell(world_.context(), ShellBackgroundWork{}));
    world_.show(*shell_, view.width, view.height);
    std::filesystem::create_directories(artifactsDirectory() / folder());
  }

  std::string folder() const { return "screen-tour/" + GetParam().folder(); }

  // Puts the stop's page on screen built afresh, opens what it shows, and
  // waits until its content has loaded and been drawn.
  void visit(const TourStop& stop) {
    closeAll();
    ProviderContainer& container = world_.container();
    selectedAccountIdProvider.notifierIn(container).setState(stop.account);
    showPageIndex(container, stop.page == page_index::kSavingsGoals ? page_index::kHome : page_index::kSavingsGoals);
    ASSERT_TRUE(pumpPending());
    showPageIndex(container, stop.page);
    settle();
    if (stop.open) stop.open(*this);
    settle();
  }

  void settle() {
    // The pointer that an earlier test left over the window would light up
    // whatever it hovers and change what lies under that text.
    movePointerTo(world_.window(), world_.window().get_width() + 40, 0);
    ASSERT_TRUE(pumpPending());
    // A spinner that never stops (a price nobody answers) is in the picture.
    pumpUntil([&] { return !anySpinnerTurning(world_.window()); }, std::chrono::seconds(5));
    ASSERT_TRUE(waitUntilRouteStill());
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(waitForNextFrame(world_.window()));
    ASSERT_TRUE(pumpPending());
  }

  // A sheet slides up from below the window and a dialog fades in: the top
  // route is in place once it lies within the window and a frame has not
  // moved it.
  bool waitUntilRouteStill() {
    Gtk::Widget* top = world_.modalHost().topContent();
    if (!top) return true;
    int lastY = -1;
    return pumpUntil([&] {
      int x = 0, y = 0;
      if (!waitForNextFrame(world_.window()) || !top->get_mapped() ||
          !top->translate_coordinates(world_.modalHost(), 0, 0, x, y))
        return false;
      const bool still = y == lastY;
      lastY = y;
      return still && y + top->get_allocated_height() <= world_.modalHost().get_allocated_height();
    });
  }

  // TourGuide
  const ScreenContext& context() override { return world_.context(); }
  void press(const std::string& name) override {
    for (Gtk::Widget* widget : WidgetFinder::findAllByName(world_.window(), name)) {
      if (!WidgetFinder::isShowing(*widget) || !widget->get_mapped()) continue;
      if (dynamic_cast<Gtk::Button*>(widget))
        WidgetFinder::activate(*widget);
      else
        WidgetFinder::click(*widget);
      settle();
      return;
    }
    ADD_FAILURE() << "nothing named \"" << name << "\" is on screen";
  }

  AppShell* shell_ = nullptr;
};

TEST_P(ScreenTourTest, KeepsAPictureOfEveryScreen) {
  for (const TourStop& stop : tourStops()) {
    SCOPED_TRACE(stop.name);
    visit(stop);
    grabFromScreen(world_.window(), folder() + "/" + stop.name + ".png");
  }
}

// What a person reads in each stop: the open route alone (the page under its
// scrim is dimmed on purpose), else the whole window, every label and field
// measured on the screen's pixels against what lies under it; the texts the
// page draws with Cairo are noted.
TEST_P(ScreenTourTest, EveryTextStandsOutFromWhatLiesUnderIt) {
  for (const TourStop& stop : tourStops()) {
    SCOPED_TRACE(stop.name);
    visit(stop);
    Gtk::Widget* route = world_.modalHost().topContent();
    expectReadable(route ? *route : world_.window(), GetParam().folder() + "/" + stop.name);
    if (!route) noteUnreadableDrawnTexts(world_.window(), GetParam().folder() + "/" + stop.name);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryView, ScreenTourTest, ::testing::ValuesIn(kTourViews),
                         [](const auto& info) { return tourViewName(info.param); });

}  // namespace
}  // namespace vandrelle::testkit
