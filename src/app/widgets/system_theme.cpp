/*
 * Reads and watches two GTK settings on the default Gtk::Settings: the constructor hooks onChange
 * to both properties' change signals, and the destructor disconnects them. The static queries read
 * the values afresh on each call.
 */
#include "app/widgets/system_theme.h"

#include <gtkmm/settings.h>

#include <string>
#include <string_view>

namespace vandrelle {

SystemTheme::SystemTheme(sigc::slot<void()> onChange) {
  auto settings = Gtk::Settings::get_default();
  // Without default settings nothing is connected, so onChange never runs.
  if (!settings) return;
  themeName_ = settings->property_gtk_theme_name().signal_changed().connect(onChange);
  preferDark_ = settings->property_gtk_application_prefer_dark_theme().signal_changed().connect(onChange);
}

SystemTheme::~SystemTheme() {
  themeName_.disconnect();
  preferDark_.disconnect();
}

bool SystemTheme::prefersDark() {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return false;
  if (settings->property_gtk_application_prefer_dark_theme().get_value()) return true;
  const std::string name = settings->property_gtk_theme_name().get_value();
  constexpr std::string_view kDarkSuffix = "-dark";
  // The size check keeps substr in range for names shorter than the suffix; the match is
  // case-sensitive.
  return name.size() >= kDarkSuffix.size() &&
         std::string_view(name).substr(name.size() - kDarkSuffix.size()) == kDarkSuffix;
}

bool SystemTheme::showsDark(ThemeMode mode) {
  return mode == ThemeMode::dark || (mode == ThemeMode::system && prefersDark());
}

}  // namespace vandrelle
