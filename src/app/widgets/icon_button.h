#pragma once

#include <gtkmm/button.h>

#include <cstdint>
#include <string>

#include "app/widgets/material_icon.h"

namespace vandrelle {

// A flat button that shows one glyph of the icon font; what it does is its
// accessible name and its tooltip, since it shows no words.
//
// Threads: main loop only.
class IconButton : public Gtk::Button {
 public:
  IconButton(std::uint32_t codePoint, int glyphSize, const std::string& name, const std::string& accessibleName);

 private:
  MaterialIcon icon_;
};

}  // namespace vandrelle
