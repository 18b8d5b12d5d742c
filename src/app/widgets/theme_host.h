#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>
#include <sigc++/signal.h>

#include <chrono>
#include <cstdint>

#include "app/config/app_theme.h"
#include "app/config/theme_data.h"

namespace vandrelle {

// Puts the app theme on the screen: one CSS provider generated from the
// current palette, and values for Cairo drawing (`colors`, with
// `signalChanged` telling drawn widgets to redraw).
//
// A theme change animates over 200 ms, one interpolated palette per frame of
// a shown window. When one such frame (style sheet, restyle, layout and
// paint) takes longer than the frame budget, the host stops interpolating and
// from then on switches at once, letting CSS colour transitions do the fade.
// When that window is hidden or destroyed during a change, the change ends
// on its target at once.
//
// Threads: main loop only. One per process, made on first use after GTK
// started, kept until exit.
class ThemeHost {
 public:
  static constexpr std::chrono::milliseconds kChangeDuration{200};
  static constexpr std::chrono::microseconds kDefaultFrameBudget{16000};

  static ThemeHost& instance();

  // Shows `theme` at once (ending a running change).
  void apply(const ThemeData& theme);
  // Moves to `theme` over kChangeDuration on the frame clock of a shown
  // window; at once when no window is shown.
  void changeTo(const ThemeData& theme);

  // The theme on screen now (between the two during a change).
  const ThemeData& theme() const { return shown_; }
  const AppThemeColors& colors() const { return AppTheme::of(shown_); }
  sigc::signal<void()>& signalChanged() { return changed_; }

  bool animating() const { return tickId_ != 0; }
  bool usesColourTransitions() const { return colourTransitions_; }
  // The measured cost of the last interpolated frame.
  std::chrono::microseconds lastFrameCost() const { return lastFrameCost_; }
  void setFrameBudget(std::chrono::microseconds budget) { frameBudget_ = budget; }

 private:
  ThemeHost();

  void show(const ThemeData& theme);
  void stopAnimation();
  // Ends the running change on its target theme.
  void finishAnimation();
  bool onTick(GdkFrameClock* clock);
  void onAfterPaint();
  static gboolean tickThunk(GtkWidget* widget, GdkFrameClock* clock, gpointer self);
  static void afterPaintThunk(GdkFrameClock* clock, gpointer self);
  static void unmapThunk(gpointer self);

  Glib::RefPtr<Gtk::CssProvider> provider_;
  sigc::signal<void()> changed_;
  ThemeData shown_;
  ThemeData target_;
  AppThemeColors from_;
  bool colourTransitions_ = false;
  std::chrono::microseconds frameBudget_ = kDefaultFrameBudget;
  std::chrono::microseconds lastFrameCost_{0};

  // The running change.
  GtkWidget* animator_ = nullptr;  // the window whose frames drive it; not owned, mapped throughout
  guint tickId_ = 0;
  gulong unmapId_ = 0;
  GdkFrameClock* clock_ = nullptr;  // not owned
  gulong afterPaintId_ = 0;
  std::int64_t startUs_ = -1;
  std::int64_t frameStartUs_ = -1;
};

}  // namespace vandrelle
