#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace vandrelle {

// Gives one widget CSS declarations of its own (geometry such as a corner
// radius chosen by the caller), above the application's style sheet.
void addWidgetCss(Gtk::Widget& widget, const std::string& declarations);

// Adds rules (with their selectors) for every widget of the default screen,
// above the application's style sheet: the look of a family of widgets,
// parsed once, or of windows outside a page's tree such as menus. Each call
// adds a provider; callers add theirs once.
void addScreenCss(const std::string& rules);

}  // namespace vandrelle
