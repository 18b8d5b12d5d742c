#include <glibmm/init.h>
#include <gtest/gtest.h>

#include <clocale>

#include "platform/async/main_loop.h"

// Every suite runs on a real GLib main loop owned by the test thread.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Glib::init();
  std::setlocale(LC_NUMERIC, "C");
  vandrelle::MainLoop::install();
  const int result = RUN_ALL_TESTS();
  vandrelle::MainLoop::uninstall();
  return result;
}
