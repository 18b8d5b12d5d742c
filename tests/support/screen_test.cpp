#include "tests/support/screen_test.h"

#include <cairomm/surface.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <clocale>
#include <stdexcept>

#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

void initGtkForTests() {
  static const bool started = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    std::setlocale(LC_NUMERIC, "C");
    return true;
  }();
  if (!started) throw std::runtime_error("GTK cannot start: screen tests need a display (run under xvfb-run)");
}

std::filesystem::path artifactsDirectory() {
  std::filesystem::path folder = VANDRELLE_TEST_ARTIFACTS_DIR;
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path saveScreenshot(Gtk::Widget& widget, const std::string& fileName) {
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  const auto path = artifactsDirectory() / fileName;
  surface->write_to_png(path.string());
  return path;
}

bool waitUntilOnScreen(Gtk::Widget& widget) {
  const bool laidOut = pumpUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; });
  // One more frame, for the windows of new overlay children to move into place.
  pumpFor(std::chrono::milliseconds(30));
  return laidOut;
}

void ScreenTest::SetUp() {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_name("test_window");
}

void ScreenTest::TearDown() {
  window_.reset();
  pumpFor(std::chrono::milliseconds(10));
}

void ScreenTest::showInWindow(Gtk::Widget& content, int width, int height) {
  window_->set_default_size(width, height);
  window_->add(content);
  window_->show_all();
  ASSERT_TRUE(pumpUntil([&] { return content.get_mapped() && content.get_allocated_width() > 1; }));
  pumpFor(std::chrono::milliseconds(50));
}

}  // namespace vandrelle::testkit
