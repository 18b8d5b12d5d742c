/*
 * Builds the bench window, then the screen context over its hosts and container.
 */
#include "bench/screen_bench_host.h"

namespace vandrelle::bench {

ScreenBenchHost::ScreenBenchHost(int width, int height)
    : rig_(width, height), context_(rig_.modalHost, rig_.snackBarHost, container_) {}

}  // namespace vandrelle::bench
