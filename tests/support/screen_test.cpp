/*
 * Helpers for GTK screen tests on an X display. They start GTK once per process, save a widget's
 * drawing as a PNG, move and click the real pointer through XTest, and wait until widgets are
 * mapped, drawn or in place. ScreenTest gives each test a fresh named window; showInWindow adds
 * content and waits until it is on screen.
 */
#include "tests/support/screen_test.h"

#include <cairomm/surface.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <chrono>
#include <clocale>
#include <stdexcept>

#include "tests/support/main_loop_pump.h"

namespace vandrelle::testkit {

void initGtkForTests() {
  // The static lambda runs once, and later calls only check its stored result, so a failed start
  // throws on every call.
  static const bool started = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    // gtk_init_check sets the locale from the environment; putting LC_NUMERIC back to C keeps '.'
    // as the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    return true;
  }();
  if (!started) throw std::runtime_error("GTK cannot start: screen tests need a display (run under xvfb-run)");
}

std::filesystem::path artifactsDirectory() {
  // The folder comes from a macro and is created, with its parents, on every call.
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

namespace {

Display* xDisplayOf(Gtk::Widget& widget) { return gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget.gobj())); }

}  // namespace

void movePointerTo(Gtk::Widget& widget, int x, int y) {
  auto* toplevel = widget.get_toplevel();
  int windowX = 0, windowY = 0, originX = 0, originY = 0;
  if (!widget.get_mapped() || !widget.translate_coordinates(*toplevel, x, y, windowX, windowY))
    throw std::runtime_error("cannot point at \"" + widget.get_name() + "\": it is not on screen");
  // Adding the window's screen origin turns toplevel coordinates into the root-window coordinates
  // that XTest expects.
  toplevel->get_window()->get_origin(originX, originY);
  XTestFakeMotionEvent(xDisplayOf(widget), -1, originX + windowX, originY + windowY, CurrentTime);
  XFlush(xDisplayOf(widget));
}

void clickWithPointer(Gtk::Widget& widget, int x, int y) {
  movePointerTo(widget, x, y);
  Display* display = xDisplayOf(widget);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

void giveKeyboardFocus(Gtk::Window& window) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (!gdkWindow) throw std::runtime_error("cannot focus a window that is not shown");
  // The focus event goes straight to GTK, not through the X server; focusForKeys moves the
  // server's focus instead.
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gdkWindow));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(gdkWindow))));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

bool waitUntilOnScreen(Gtk::Widget& widget) {
  // A width of 1 or less is taken as not yet laid out.
  return pumpUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; }) &&
         waitForNextFrame(widget);
}

bool openUntilOnScreen(Gtk::Widget& menu, const std::function<void()>& open) {
  constexpr int kTries = 5;
  // open is repeated up to five times, and each try gets two seconds to map the widget; the first
  // success waits one frame and returns.
  for (int tried = 0; tried < kTries; ++tried) {
    open();
    if (pumpUntil([&] { return menu.get_mapped() && menu.get_allocated_width() > 1; }, std::chrono::seconds(2)))
      return waitForNextFrame(menu);
  }
  return false;
}

Gdk::Rectangle placeWithin(Gtk::Widget& widget, Gtk::Widget& root) {
  int x = 0, y = 0;
  widget.translate_coordinates(root, 0, 0, x, y);
  return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
}

bool waitForNextFrame(Gtk::Widget& widget) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget.gobj());
  if (!clock) return false;
  // A higher frame counter proves a frame was painted after the redraw was queued; without a frame
  // clock the result is false at once.
  const gint64 start = gdk_frame_clock_get_frame_counter(clock);
  widget.queue_draw();
  return pumpUntil([&] { return gdk_frame_clock_get_frame_counter(clock) > start; });
}

bool waitUntilSheetIsUp(Gtk::Widget& sheet, Gtk::Widget& host) {
  return pumpUntil([&] {
    int x = 0, y = 0;
    // The sheet is up when its bottom edge meets the host's: for example, a 300-high sheet at y
    // 500 in an 800-high host.
    return sheet.get_mapped() && sheet.translate_coordinates(host, 0, 0, x, y) &&
           y + sheet.get_allocated_height() == host.get_allocated_height();
  });
}

void ScreenTest::SetUp() {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_name("test_window");
}

void ScreenTest::TearDown() {
  // Destroying the window before pumping lets destroy handlers and queued idles run within this
  // test, not the next one.
  window_.reset();
  pumpPending();
}

void ScreenTest::showInWindow(Gtk::Widget& content, int width, int height) {
  window_->set_default_size(width, height);
  window_->add(content);
  window_->show_all();
  // ASSERT_TRUE returns only from this method; the calling test continues unless it checks for a
  // fatal failure.
  ASSERT_TRUE(waitUntilOnScreen(content));
}

}  // namespace vandrelle::testkit
