#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace vandrelle {

// Gives one widget CSS declarations of its own (geometry such as a corner
// radius chosen by the caller), above the application's style sheet.
void addWidgetCss(Gtk::Widget& widget, const std::string& declarations);

}  // namespace vandrelle
