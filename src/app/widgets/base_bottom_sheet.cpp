#include "app/widgets/base_bottom_sheet.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

namespace vandrelle {

BaseBottomSheet::BaseBottomSheet(int bottomInset, Gtk::Widget& body, const std::string& title,
                                 const std::string& subtitle)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), column_(Gtk::ORIENTATION_VERTICAL, 8), title_(title), subtitle_(subtitle) {
  set_name("bottom_sheet");
  get_style_context()->add_class("bottom-sheet");
  set_margin_top(kTopGap);
  set_margin_bottom(bottomInset);

  handle_.get_style_context()->add_class("grab-handle");
  handle_.set_halign(Gtk::ALIGN_CENTER);
  handle_.set_size_request(40, 4);
  handle_.set_margin_bottom(12);

  title_.set_name("sheet_title");
  title_.get_style_context()->add_class("sheet-title");
  title_.set_xalign(0);
  subtitle_.set_name("sheet_subtitle");
  subtitle_.get_style_context()->add_class("sheet-subtitle");
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);

  column_.set_margin_start(24);
  column_.set_margin_end(24);
  column_.set_margin_top(12);
  column_.set_margin_bottom(24);
  column_.pack_start(handle_, Gtk::PACK_SHRINK);
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  if (!subtitle.empty()) column_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  body.set_margin_top(16);
  column_.pack_start(*Gtk::manage(&body), Gtk::PACK_SHRINK);

  scroller_.set_name("sheet_scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  // A sheet taller than the window must show that it scrolls before the
  // pointer moves over it: its actions may lie below the window's edge.
  scroller_.set_overlay_scrolling(false);
  scroller_.add(column_);
  // Tab onto a control below the window's edge scrolls the sheet to it; so
  // does a layout that grows the sheet after the focus moved (a row shown).
  column_.set_focus_vadjustment(scroller_.get_vadjustment());
  scroller_.get_vadjustment()->signal_changed().connect(sigc::mem_fun(*this, &BaseBottomSheet::keepFocusInView));
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

void BaseBottomSheet::keepFocusInView() {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  Gtk::Widget* view = scroller_.get_child();  // the viewport, which moves the column by the scroll
  int x = 0, y = 0;
  if (!focus || !view || !focus->is_ancestor(column_) || !focus->translate_coordinates(*view, 0, 0, x, y)) return;
  auto adjustment = scroller_.get_vadjustment();
  const double top = adjustment->get_value() + y;
  adjustment->clamp_page(top, top + focus->get_allocated_height());
}

}  // namespace vandrelle
