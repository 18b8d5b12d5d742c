#pragma once

#include <gtkmm/widget.h>

#include <string>

namespace vandrelle {

// Gives one widget CSS declarations of its own (geometry such as a corner
// radius chosen by the caller), above the application's style sheet.
void addWidgetCss(Gtk::Widget& widget, const std::string& declarations);

// Gives one widget whole CSS rules of its own, above the application's style
// sheet: their selectors match the widget's node and the nodes inside it
// (such as `button.selected label` on a tab and its label).
void addWidgetRules(Gtk::Widget& widget, const std::string& rules);

}  // namespace vandrelle
