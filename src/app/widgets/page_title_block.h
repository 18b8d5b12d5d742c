#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>

#include <string>

namespace vandrelle {

// The top of a tabbed page: the title (26 px, weight 800) fading in over
// kFadeMs once the page is on screen, and the one-line description below it
// (14 px, secondary text colour, wrapped on a narrow window).
//
// Children named "page_title" and `subtitleName`.
//
// Threads: main loop only.
class PageTitleBlock : public Gtk::Box {
 public:
  static constexpr unsigned kFadeMs = 400;

  PageTitleBlock(const std::string& title, const std::string& subtitle, const std::string& subtitleName);

  Gtk::Revealer& titleFade() { return fade_; }

 private:
  // Widgets
  Gtk::Revealer fade_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

}  // namespace vandrelle
