// The sign-in page under Xvfb, in a shown 420 × 860 window of the light
// theme. Each figure is the median of several runs beside its bar:
// - the e-mail check of a pasted 100,000-character text, in the two shapes
//   that make the check read every character (10 ms);
// - the page opened above the content until its first frame is painted
//   (100 ms).
// A timed program; ctest runs it once, small, as a check. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/auth_screen_bench

#include <glib.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <string>

#include "app/widgets/theme_host.h"
#include "app/screen_context.h"
#include "app/screens/auth/auth_field_rules.h"
#include "app/screens/auth/auth_screen.h"
#include "app/services/app_storage.h"
#include "bench/screen_timing.h"
#include "platform/state/provider_container.h"
#include "platform/ui/modal_host.h"
#include "platform/ui/snack_bar_host.h"
#include "tests/support/temp_data_home.h"

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;

constexpr double kPasteBar = 10;
constexpr double kOpenBar = 100;
constexpr std::size_t kPasteLength = 100'000;

void timePaste(const char* what, const std::string& pasted) {
  volatile bool refused = false;
  const auto checked = timeRuns([&] { refused = auth_field_rules::emailProblem(pasted).has_value(); }, [] {});
  printTimings(what, checked, kPasteBar);
  (void)refused;
}

class Rig {
 public:
  Rig() : context_(modalHost_, snackBarHost_, container_) {
    modalHost_.setTopmost(snackBarHost_);
    modalHost_.setContent(*Gtk::manage(new Gtk::Label("below")));
    window_.set_default_size(420, 860);
    window_.add(modalHost_);
    window_.show_all();
    waitForPaintedFrame(window_);
  }

  const ScreenContext& context() { return context_; }
  Gtk::Window& window() { return window_; }

  void settle() {
    modalHost_.dismissAll();
    runPending();
    waitForPaintedFrame(window_);
    settleFrameClock();
  }

 private:
  ProviderContainer container_;
  ModalHost modalHost_;
  SnackBarHost snackBarHost_;
  ScreenContext context_;
  Gtk::Window window_;
};

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testkit::TempDataHome home;
  if (!bench::startGtkBench("auth_screen_bench")) return 1;
  AppStorage::init().wait();
  ThemeHost::instance().apply(AppTheme::lightTheme());

  std::printf("sign-in page, median of %d runs\n", kScreenRuns);
  const std::string letters(kPasteLength / 2, 'a');
  timePaste("e-mail check of a 100,000-character address", letters + "@" + letters.substr(5) + ".com");
  timePaste("e-mail check of 100,000 characters without '@'", std::string(kPasteLength, 'a') + " ");

  Rig rig;
  const auto opened = timeRuns(
      [&] {
        AuthScreen::open(rig.context());
        waitForPaintedFrame(rig.window());
      },
      [&] { rig.settle(); });
  printTimings("page opened until its first frame is painted", opened, kOpenBar);
  printLoad();
  return 0;
}
