#pragma once

#include <gtkmm/label.h>

#include <string>

namespace vandrelle {

// A caption above a group of rows, in upper case; `styleClass` picks its
// look ("settings-section-title" or "section-header").
//
// Threads: main loop only.
class CaptionLabel : public Gtk::Label {
 protected:
  CaptionLabel(const std::string& text, const char* styleClass);
};

}  // namespace vandrelle
