/*
 * Keeps one screen-wide CSS provider loaded with the shown theme's stylesheet and emits changed_
 * after each load. apply switches at once. changeTo animates only when a window is mapped and CSS
 * colour transitions are off: a tick callback on that window's frame clock shows interpolated
 * colours each frame, and an after-paint handler times each frame. A frame costing more than
 * frameBudget_ ends the animation, turns colourTransitions_ on and shows the target at once.
 * stopAnimation disconnects both callbacks and must precede any new switch.
 */
#include "app/config/theme_host.h"

#include <gtkmm/stylecontext.h>

#include <algorithm>

namespace vandrelle {
namespace {

// Returns the first mapped toplevel, or null when nothing is shown, in which case changeTo
// switches immediately.
GtkWidget* shownWindow() {
  for (auto* window : Gtk::Window::list_toplevels())
    if (window->get_mapped()) return GTK_WIDGET(window->gobj());
  return nullptr;
}

}  // namespace

ThemeHost& ThemeHost::instance() {
  // Never destroyed: widgets may still draw while the process exits.
  static ThemeHost* host = new ThemeHost();
  return *host;
}

ThemeHost::ThemeHost() : provider_(Gtk::CssProvider::create()), shown_(AppTheme::lightTheme()) {
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider_,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  show(shown_);
}

void ThemeHost::apply(const ThemeData& theme) {
  stopAnimation();
  show(theme);
}

void ThemeHost::changeTo(const ThemeData& theme) {
  stopAnimation();
  GtkWidget* window = shownWindow();
  if (colourTransitions_ || !window) {
    show(theme);
    return;
  }
  from_ = colors();
  target_ = theme;
  animator_ = window;
  // The weak pointer nulls animator_ if the window is destroyed, so stopAnimation then skips
  // detaching from a dead widget.
  g_object_add_weak_pointer(G_OBJECT(animator_), reinterpret_cast<gpointer*>(&animator_));
  clock_ = gtk_widget_get_frame_clock(window);
  afterPaintId_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&ThemeHost::afterPaintThunk), this);
  // A value of -1 makes the first tick take its frame time as the start of the animation.
  startUs_ = -1;
  tickId_ = gtk_widget_add_tick_callback(window, &ThemeHost::tickThunk, this, nullptr);
}

void ThemeHost::show(const ThemeData& theme) {
  shown_ = theme;
  provider_->load_from_data(AppTheme::styleSheet(theme, colourTransitions_));
  changed_.emit();
}

void ThemeHost::stopAnimation() {
  if (!tickId_) return;
  if (animator_) {
    gtk_widget_remove_tick_callback(animator_, tickId_);
    g_signal_handler_disconnect(clock_, afterPaintId_);
    g_object_remove_weak_pointer(G_OBJECT(animator_), reinterpret_cast<gpointer*>(&animator_));
  }
  animator_ = nullptr;
  clock_ = nullptr;
  tickId_ = 0;
  afterPaintId_ = 0;
  frameStartUs_ = -1;
}

bool ThemeHost::onTick(GdkFrameClock* clock) {
  const std::int64_t now = gdk_frame_clock_get_frame_time(clock);
  if (startUs_ < 0) startUs_ = now;
  // With a 300 ms duration, for example, a tick 150 ms after the first gives t = 0.5.
  const double t = std::clamp(double(now - startUs_) / std::chrono::microseconds(kChangeDuration).count(), 0.0, 1.0);
  frameStartUs_ = g_get_monotonic_time();
  if (t >= 1.0) {
    const ThemeData target = target_;
    stopAnimation();
    show(target);
    return false;
  }
  // Brightness flips from the old theme's to the target's at the halfway point.
  const Brightness brightness = t < 0.5 ? shown_.brightness : target_.brightness;
  show(ThemeData{brightness, std::make_shared<AppThemeColors>(from_.lerp(&AppTheme::of(target_), t))});
  return true;
}

void ThemeHost::onAfterPaint() {
  // After-paint fires on every frame; only frames begun by a tick are timed.
  if (frameStartUs_ < 0) return;
  lastFrameCost_ = std::chrono::microseconds(g_get_monotonic_time() - frameStartUs_);
  frameStartUs_ = -1;
  if (lastFrameCost_ <= frameBudget_) return;
  const ThemeData target = target_;
  stopAnimation();
  colourTransitions_ = true;
  show(target);
}

gboolean ThemeHost::tickThunk(GtkWidget*, GdkFrameClock* clock, gpointer self) {
  return static_cast<ThemeHost*>(self)->onTick(clock) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void ThemeHost::afterPaintThunk(GdkFrameClock*, gpointer self) { static_cast<ThemeHost*>(self)->onAfterPaint(); }

}  // namespace vandrelle
