#include "bench/screen_bench_page.h"

namespace vandrelle::bench {

BenchPage::BenchPage(int width, int height) : rig_(width, height) {}

const ScreenContext& BenchPage::freshScope() {
  container_ = std::make_unique<ProviderContainer>();
  context_ = std::make_unique<ScreenContext>(rig_.modalHost, rig_.snackBarHost, *container_);
  return *context_;
}

void BenchPage::show(Gtk::Widget& page) {
  rig_.modalHost.setContent(page);
}

void BenchPage::drop() {
  // The modal host destroys the page it lets go of once the current event is
  // over; that runs before the scope the page watches goes.
  rig_.modalHost.setContent(rig_.blank);
  runPending();
  context_.reset();
  container_.reset();
  runPending();
  waitForPaintedFrame(rig_.window);
  settleFrameClock();
}

}  // namespace vandrelle::bench
