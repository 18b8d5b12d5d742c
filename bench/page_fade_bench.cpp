// The frames of the page cross-fades and the card entrances as the program
// paints them, animations on: the application as the host starts it (the
// real start-up steps, the backend refusing connections so no sync runs
// meanwhile) in a 1280 × 720 window on the reports' benchmark store (100,000
// transactions, 40 % of them in one account), each switch clicked through
// the X server, and every frame timed by the X server's damage events.
// Beside it, in the same run, a bare GTK stack of the same size cross-fading
// two pages of plain labels over the same 300 ms: the floor of a fade under
// this X server. Each switch prints its frames over the second after the
// click (the fade and the entrances it starts), the wait for the first frame,
// the longest gap between two frames and the distribution of the gaps, and
// the monotonic times of the click and of the end, to cut a profile taken
// with `perf record -k CLOCK_MONOTONIC` (perf report --time start,end).
// bench/run_page_fade_bench runs it under an X server of its own.
//
// Usage: page_fade_bench [runs]   (default 3)
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/services/ledger/database_service.h"
#include "app/shell/app_shell.h"
#include "app/shell/shell_background_work.h"
#include "app/start_up/application_start.h"
#include "app/start_up/start_up.h"
#include "bench/bench_size.h"
#include "bench/painted_frames.h"
#include "bench/report_benchmark_store.h"
#include "bench/screen_timing.h"
#include "platform/files/application_support.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/scoped_environment_variable.h"
#include "tests/support/temp_data_home.h"

// Last: Xlib defines macros (None, Status) that the headers above use as names.
#include <gdk/gdkx.h>

namespace {

using namespace vandrelle;
using namespace vandrelle::bench;
using namespace std::chrono_literals;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFadeMs = 300;
// Long enough for the fade and every entrance a page starts (the longest,
// the account page's rows, end by 820 ms).
constexpr long kWatchMs = 1000;

double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Runs the main loop for `duration`.
void runFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  auto wake = Glib::signal_timeout().connect([] { return true; }, 5);
  while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
  wake.disconnect();
}

unsigned long xidOf(Gtk::Window& window) { return gdk_x11_window_get_xid(window.get_window()->gobj()); }

// Clicks the middle of `widget` through the X server.
void clickThroughX(Gtk::Widget& widget) {
  auto* toplevel = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  int originX = 0, originY = 0, x = 0, y = 0;
  toplevel->get_window()->get_origin(originX, originY);
  widget.translate_coordinates(*toplevel, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2, x, y);
  clickAtScreenPoint(originX + x, originY + y);
}

struct Figures {
  std::string what;
  std::vector<FrameGaps> runs;
};

// One switch: `press` clicks, then the frames of the next kWatchMs.
FrameGaps timeSwitch(PaintedFrames& frames, const char* what, const std::function<void()>& press) {
  runFor(1500ms);  // what the last switch started has ended
  const long start = frames.serverTime();
  const double started = monotonicSeconds();
  press();
  runFor(std::chrono::milliseconds(kWatchMs));
  const FrameGaps gaps = gapsAfter(start, frames.framesBetween(start, start + kWatchMs));
  std::printf("  %-34s %s  [%.3f,%.3f]\n", what, describeGaps(gaps).c_str(), started, monotonicSeconds());
  return gaps;
}

// The application in its window, as the host has it.
class ProgramWindow {
 public:
  ProgramWindow() {
    window_.set_default_size(kWidth, kHeight);
    window_.move(0, 0);
    // No backend answers: the sync loop fails at once instead of running during the switches.
    startApplication(window_, applicationStartUpSteps({.url = "http://127.0.0.1:9", .anonKey = configuredBackend().anonKey}),
                     applicationShellBackgroundWork());
    window_.show();
    bench::iterateUntil([this] { return WidgetFinder::findByName(window_, "app_shell") != nullptr; });
    runFor(2000ms);
  }

  Gtk::Window& window() { return window_; }
  Gtk::Widget& named(const std::string& name) { return WidgetFinder::requireByName(window_, name); }

  // The home page's card of the account named `account`.
  Gtk::Widget* accountCard(const std::string& account) {
    for (auto* card : WidgetFinder::findAllByName(window_, "account_card"))
      if (card->get_accessible()->get_name().rfind(account + ",", 0) == 0) return card;
    return nullptr;
  }

 private:
  Gtk::Window window_;
};

// A bare GTK stack of the program's size cross-fading two pages of labels,
// each with a button that shows the other page.
class BareFade {
 public:
  BareFade() {
    stack_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
    stack_.set_transition_duration(kFadeMs);
    addPage(first_, firstButton_, "First", second_);
    addPage(second_, secondButton_, "Second", first_);
    window_.set_default_size(kWidth, kHeight);
    window_.move(kWidth + 10, 0);  // beside the program's window, so neither covers the other
    window_.add(stack_);
    window_.show_all();
    runFor(500ms);
  }

  Gtk::Window& window() { return window_; }
  // The button of the page shown.
  Gtk::Button& shownButton() { return stack_.get_visible_child() == &first_ ? firstButton_ : secondButton_; }

 private:
  void addPage(Gtk::Box& page, Gtk::Button& button, const std::string& title, Gtk::Box& other) {
    button.set_label("Show the other page");
    button.signal_clicked().connect([this, &other] { stack_.set_visible_child(other); });
    page.pack_start(button, Gtk::PACK_SHRINK);
    for (int i = 0; i < 20; ++i)
      page.pack_start(*Gtk::manage(new Gtk::Label(title + " page, line " + std::to_string(i + 1))));
    stack_.add(page);
  }

  Gtk::Window window_;
  Gtk::Stack stack_;
  Gtk::Box first_{Gtk::ORIENTATION_VERTICAL}, second_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button firstButton_, secondButton_;
};

// The longest wait for a frame: for the first one since the click, or between two.
long longestWait(const FrameGaps& gaps) { return std::max(gaps.toFirstFrame, gaps.longestGap); }

void printWorst(const Figures& figures) {
  long longestGap = 0, slowestFirst = -1;
  for (const auto& run : figures.runs) {
    longestGap = std::max(longestGap, run.longestGap);
    slowestFirst = std::max(slowestFirst, run.toFirstFrame);
  }
  std::printf("  %-38s slowest first frame %4ld ms, longest gap between frames %4ld ms\n", figures.what.c_str(),
              slowestFirst, longestGap);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : bench::sizeFor(3, 1);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!bench::startGtkBench("page_fade_bench")) return 2;
  testkit::TempDataHome home;
  const char* hosts[] = {"VANDRELLE_FRANKFURTER_HOST", "VANDRELLE_COINGECKO_HOST", "VANDRELLE_STOOQ_HOST",
                         "VANDRELLE_YAHOO_HOST", "VANDRELLE_UPDATE_HOST"};
  std::vector<std::unique_ptr<testkit::ScopedEnvironmentVariable>> nowhere;
  for (const char* host : hosts)
    nowhere.push_back(std::make_unique<testkit::ScopedEnvironmentVariable>(host, "http://127.0.0.1:9"));
  bench::storeReportBenchmarkData();
  DatabaseService::resetDatabaseForTesting();  // the program opens the store as at a start

  BareFade bare;
  ProgramWindow program;
  PaintedFrames programFrames(xidOf(program.window()));
  PaintedFrames bareFrames(xidOf(bare.window()));
  auto nav = [&](int item) { return [&, item] { clickThroughX(program.named("nav_item_" + std::to_string(item))); }; };
  auto tab = [&](int index) {
    return [&, index] { clickThroughX(program.named("net_worth_tabs_" + std::to_string(index))); };
  };
  auto account = [&] {
    auto* card = program.accountCard("Account 0");
    if (!card) {
      std::printf("  (no card of Account 0 on the home page)\n");
      return;
    }
    clickThroughX(*card);
  };
  // The home page's accounts scrolled into view, as a person does before clicking one.
  auto showAccounts = [&] {
    auto& scroller = dynamic_cast<Gtk::ScrolledWindow&>(program.named("home_scroller"));
    int x = 0, y = 0;
    program.named("accounts_carousel").translate_coordinates(*scroller.get_child(), 0, 0, x, y);
    scroller.get_vadjustment()->set_value(y);
  };
  struct Step {
    const char* what;
    std::function<void()> press;
    PaintedFrames* frames;
  };
  const std::vector<Step> steps = {
      {"bare stack, first -> second", [&] { clickThroughX(bare.shownButton()); }, &bareFrames},
      {"Home -> Budgeting", nav(1), &programFrames},
      {"Budgeting -> Home", nav(0), &programFrames},
      {"bare stack, second -> first", [&] { clickThroughX(bare.shownButton()); }, &bareFrames},
      {"Home: scrolled to the accounts", showAccounts, &programFrames},
      {"Home -> account of 40,000 rows", account, &programFrames},
      {"account -> Home", nav(0), &programFrames},
      {"Home -> Net Worth", nav(2), &programFrames},
      {"Net Worth: Accounts -> Allocation", tab(1), &programFrames},
      {"Net Worth: Allocation -> Projections", tab(2), &programFrames},
      {"Net Worth: Projections -> Accounts", tab(0), &programFrames},
      {"Net Worth -> Home", nav(0), &programFrames},
  };
  std::vector<Figures> figures;
  for (const auto& step : steps) figures.push_back({step.what, {}});
  std::printf("frames over the %ld ms after each click (X damage events), %d runs\n", kWatchMs, runs);
  for (int run = 0; run < runs; ++run)
    for (std::size_t i = 0; i < steps.size(); ++i)
      figures[i].runs.push_back(timeSwitch(*steps[i].frames, steps[i].what, steps[i].press));

  std::printf("worst of the runs (goal: every frame within 16 ms of the one before, or within the bare fade's)\n");
  long bareWait = 0;
  for (const auto& f : figures)
    if (f.what.rfind("bare", 0) == 0)
      for (const auto& run : f.runs) bareWait = std::max(bareWait, longestWait(run));
  for (const auto& f : figures) {
    printWorst(f);
    if (f.what.rfind("bare", 0) == 0) continue;
    long wait = 0;
    for (const auto& run : f.runs) wait = std::max(wait, longestWait(run));
    if (wait > std::max(16L, bareWait)) std::printf("    OVER (the bare fade's longest wait: %ld ms)\n", bareWait);
  }
  return 0;
}
