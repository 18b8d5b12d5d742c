#pragma once

#include <gtkmm/drawingarea.h>

#include <cstdint>
#include <string>

namespace vandrelle {

// One glyph of the Material icon font drawn as an outline: the glyph's edges
// stroked in the widget's text colour, its inside left open. For icons named
// in their outlined form where the packaged font carries only the filled one.
//
// Threads: main loop only.
class OutlinedMaterialIcon : public Gtk::DrawingArea {
 public:
  OutlinedMaterialIcon(std::uint32_t codePoint, int size);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string glyph_;
  int size_;
};

}  // namespace vandrelle
