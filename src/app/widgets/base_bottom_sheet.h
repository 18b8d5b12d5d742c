#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

namespace vandrelle {

// The frame of a bottom sheet: `surface` fill, top corners rounded by 32, a
// soft shadow; it stays 60 below the top of the window and is lifted by the
// bottom inset (an on-screen keyboard). Its content scrolls: a grab handle,
// the title, the subtitle (left out when empty), then the body; while it is
// taller than the window its scroll bar stays drawn beside it, and Tab
// scrolls the focused control into view. Shown through the modal host as a
// sheet route.
//
// Children named "sheet_scroller", "sheet_title", "sheet_subtitle".
//
// Threads: main loop only.
class BaseBottomSheet : public Gtk::Box {
 public:
  static constexpr int kTopGap = 60;

  BaseBottomSheet(int bottomInset, Gtk::Widget& body, const std::string& title, const std::string& subtitle);

 private:
  // Scrolls so that the focused control inside, if any, lies in view.
  void keepFocusInView();

  // Widgets
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_;
  Gtk::Box handle_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

}  // namespace vandrelle
