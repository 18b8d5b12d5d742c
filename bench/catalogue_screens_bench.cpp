// The category and asset-class pages under Xvfb, in a shown 420 × 860 window
// of the light theme, with the default catalogues and five user entries of
// each. Each run is timed by its slowest frame (the first counted from the
// action, so what it builds is that frame's work), and each figure is the
// median of several runs beside the bar of one frame (16 ms):
// - each page built until its first frame is painted;
// - the second tab selected until its frame is painted;
// - the "New Category" sheet and the add dialog asked for until a painted
//   frame shows them in their place (a sheet is built in one frame and
//   painted as it comes up in the next).
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/catalogue_screens_bench

#include <glib.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/providers/asset_class_provider.h"
#include "app/providers/category_provider.h"
#include "app/screen_context.h"
#include "app/screens/catalogues/asset_classes_screen.h"
#include "app/screens/catalogues/categories_screen.h"
#include "app/services/app_storage.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr double kFrameBar = 16;
constexpr int kUserEntries = 5;

void addUserEntries(ProviderContainer& container) {
  for (int i = 0; i < kUserEntries; ++i) {
    const std::string number = std::to_string(i);
    categoriesProvider.notifierIn(container).addCategory(
        Category("custom_" + number, "Custom " + number, IconGlyph(0xE574), ArgbColor(0xFF4CAF50), false, i % 2));
    assetClassesProvider.notifierIn(container).addClass(AssetClass("class_" + number, "Class " + number, i % 2));
  }
}

class Rig {
 public:
  Rig() : context_(modalHost_, snackBarHost_, container_) {
    modalHost_.setTopmost(snackBarHost_);
    window_.set_default_size(420, 860);
    window_.add(modalHost_);
    addUserEntries(container_);
    show(blank_);  // a shown window, whose frame clock the runs watch
  }

  ScreenContext& context() { return context_; }
  Gtk::Window& window() { return window_; }
  ModalHost& modalHost() { return modalHost_; }
  Gtk::Widget& page() { return *page_; }

  // Puts `page` in the window, to be laid out and painted in the next frame.
  void put(Gtk::Widget& page) {
    page_ = &page;
    modalHost_.setContent(page);
    window_.show_all();
    window_.queue_draw();
  }

  void show(Gtk::Widget& page) {
    put(page);
    waitForPaintedFrame(window_);
  }

  // Whether the top route is mapped and wholly inside the window.
  bool routeInPlace() {
    Gtk::Widget* top = modalHost_.topContent();
    int x = 0, y = 0;
    return top && top->get_mapped() && top->translate_coordinates(modalHost_, 0, 0, x, y) && y >= 0 &&
           y + top->get_allocated_height() <= modalHost_.get_allocated_height();
  }

  // Takes the page away and destroys it, so that a run builds its page
  // beside nothing left over from the last one: the app's page stack drops a
  // page only once its cross-fade to the next one has ended.
  void clear() {
    modalHost_.setContent(blank_);
    settle();
  }

  void settle() {
    closeRoutes();
    runPending();
    waitForPaintedFrame(window_);
    settleFrameClock();
  }

 private:
  // Dismisses every route and waits until the top one's widgets are
  // destroyed: a sheet slides down for a while first, and neither that slide
  // nor its teardown belongs to the next run.
  void closeRoutes() {
    bool destroyed = true;
    if (Gtk::Widget* top = modalHost_.topContent()) {
      destroyed = false;
      g_signal_connect_swapped(top->gobj(), "destroy", G_CALLBACK(+[](bool* flag) { *flag = true; }), &destroyed);
    }
    modalHost_.dismissAll();
    while (!destroyed) g_main_context_iteration(nullptr, TRUE);
  }

  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
  Gtk::Window window_;
  Gtk::Box blank_;
  Gtk::Widget* page_ = nullptr;  // managed by the modal host
};

template <class Screen>
void timePage(Rig& rig, const char* name) {
  std::printf("%s\n", name);
  const auto built = timeSlowestFrames(
      rig.window(), [&] { rig.put(*Gtk::manage(new Screen(rig.context()))); }, [] { return true; },
      [&] { rig.clear(); });
  printTimings("built until its first frame is painted", built, kFrameBar);
  rig.show(*Gtk::manage(new Screen(rig.context())));
  rig.settle();

  const auto tab = timeSlowestFrames(
      rig.window(), [&] { WidgetFinder::activate(rig.page(), "catalogue_tabs_1"); }, [] { return true; },
      [&] {
        WidgetFinder::activate(rig.page(), "catalogue_tabs_0");
        rig.settle();
      });
  printTimings("second tab selected until painted", tab, kFrameBar);

  const auto added = timeSlowestFrames(
      rig.window(), [&] { WidgetFinder::activate(rig.page(), "floating_add_button"); },
      [&] { return rig.routeInPlace(); }, [&] { rig.settle(); });
  printTimings("\"+\" pressed until its sheet or dialog is painted in place", added, kFrameBar);
  rig.settle();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  if (!startScreenBench("catalogue_screens_bench")) return 1;
  AppStorage::init().wait();
  ThemeHost::instance().apply(AppTheme::lightTheme());

  Rig rig;
  std::printf("catalogue pages, %d user entries each, median of %d runs\n", kUserEntries, kScreenRuns);
  timePage<CategoriesScreen>(rig, "Categories page");
  timePage<AssetClassesScreen>(rig, "Asset Classes page");
  printLoad();
  return 0;
}
