#pragma once

#include <gtkmm/button.h>

#include <functional>

namespace vandrelle {

// Makes its child tappable: a transparent layer over the whole child,
// clipped to the corner radius, tinted with `primary` at 5 % while hovered or
// pressed; a tap runs the action. Without an action it does not react.
//
// Threads: main loop only.
class InteractiveGlow : public Gtk::Button {
 public:
  InteractiveGlow(Gtk::Widget& child, std::function<void()> onTap, double cornerRadius);

  bool reacts() const { return static_cast<bool>(onTap_); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::function<void()> onTap_;
  double cornerRadius_;
};

}  // namespace vandrelle
