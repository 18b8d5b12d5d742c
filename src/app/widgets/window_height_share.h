#pragma once

#include <gtkmm/widget.h>

namespace vandrelle {

// Keeps a panel's height at a share of its window's height, never within
// `topGap` of the window's top, following every resize of the window. The
// window's size is read from its allocation and the panel's request never
// feeds back into it, so a resize settles at once.
//
// Ownership: borrows the panel, which owns this (make it a member).
// Threads: main loop only.
class WindowHeightShare {
 public:
  WindowHeightShare(Gtk::Widget& panel, double share, int topGap);
  ~WindowHeightShare();
  WindowHeightShare(const WindowHeightShare&) = delete;
  WindowHeightShare& operator=(const WindowHeightShare&) = delete;

  // The panel's height in a window `windowHeight` high.
  static int heightIn(int windowHeight, double share, int topGap);

 private:
  void onHierarchyChanged();
  void follow();

  Gtk::Widget& panel_;
  double share_;
  int topGap_;
  sigc::connection hierarchy_;
  sigc::connection windowResize_;
};

}  // namespace vandrelle
