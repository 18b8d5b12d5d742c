/*
 * Owns the screen-wide CSS provider and drives theme changes. show regenerates the style sheet
 * from a palette and emits changed_. changeTo either calls show once or attaches a tick callback,
 * an after-paint handler and an unmap handler to a mapped window. Each tick interpolates from_
 * towards target_; after-paint times the frame since that tick and, when it runs over budget,
 * switches to CSS transitions for good. stopAnimation detaches all three handlers.
 */
#include "app/widgets/theme_host.h"

#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "platform/ui/screen_css.h"

namespace vandrelle {
namespace {

GtkWidget* shownWindow() {
  // The first mapped toplevel found drives the change; with none there are no frames to animate
  // on.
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
  // Every page's screen rules go on with the theme, before the first window:
  // a page that installed its own on its first visit would restyle the whole
  // window in the middle of the page fade.
  installScreenRules();
  show(shown_);
}

void ThemeHost::apply(const ThemeData& theme) {
  stopAnimation();
  show(theme);
}

void ThemeHost::changeTo(const ThemeData& theme) {
  stopAnimation();
  GtkWidget* window = shownWindow();
  // With CSS transitions on, the style sheet fades by itself, so the change is a single show.
  if (colourTransitions_ || !window) {
    show(theme);
    return;
  }
  from_ = colors();
  target_ = theme;
  animator_ = window;
  // Hidden or destroyed, the window gives no more frames: the change ends there.
  unmapId_ = g_signal_connect_swapped(animator_, "unmap", G_CALLBACK(&ThemeHost::unmapThunk), this);
  clock_ = gtk_widget_get_frame_clock(window);
  afterPaintId_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&ThemeHost::afterPaintThunk), this);
  // -1 tells the first tick to take its frame time as the start.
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
  gtk_widget_remove_tick_callback(animator_, tickId_);
  g_signal_handler_disconnect(animator_, unmapId_);
  g_signal_handler_disconnect(clock_, afterPaintId_);
  animator_ = nullptr;
  clock_ = nullptr;
  tickId_ = 0;
  unmapId_ = 0;
  afterPaintId_ = 0;
  frameStartUs_ = -1;
}

void ThemeHost::finishAnimation() {
  const ThemeData target = target_;
  stopAnimation();
  show(target);
}

bool ThemeHost::onTick(GdkFrameClock* clock) {
  const std::int64_t now = gdk_frame_clock_get_frame_time(clock);
  if (startUs_ < 0) startUs_ = now;
  // t is elapsed frame time over 200 ms, clamped to 0 to 1: 50 ms after the first tick gives 0.25.
  const double t = std::clamp(double(now - startUs_) / std::chrono::microseconds(kChangeDuration).count(), 0.0, 1.0);
  frameStartUs_ = g_get_monotonic_time();
  if (t >= 1.0) {
    finishAnimation();
    return false;
  }
  // Before halfway, shown_ still holds the starting brightness; from halfway on, the target's
  // brightness is used.
  const Brightness brightness = t < 0.5 ? shown_.brightness : target_.brightness;
  show(ThemeData{brightness, std::make_shared<AppThemeColors>(from_.lerp(&AppTheme::of(target_), t))});
  return true;
}

void ThemeHost::onAfterPaint() {
  // Only paints that follow an interpolating tick are timed, and frameStartUs_ is reset so each
  // tick is measured once.
  if (frameStartUs_ < 0) return;
  lastFrameCost_ = std::chrono::microseconds(g_get_monotonic_time() - frameStartUs_);
  frameStartUs_ = -1;
  if (lastFrameCost_ <= frameBudget_) return;
  // Nothing here clears the flag, so every later change switches at once.
  colourTransitions_ = true;
  finishAnimation();
}

gboolean ThemeHost::tickThunk(GtkWidget*, GdkFrameClock* clock, gpointer self) {
  return static_cast<ThemeHost*>(self)->onTick(clock) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void ThemeHost::afterPaintThunk(GdkFrameClock*, gpointer self) { static_cast<ThemeHost*>(self)->onAfterPaint(); }

void ThemeHost::unmapThunk(gpointer self) { static_cast<ThemeHost*>(self)->finishAnimation(); }

}  // namespace vandrelle
