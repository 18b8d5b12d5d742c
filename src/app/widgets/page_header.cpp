/*
 * Builds a page's header row: an optional back button that calls the given callback, then a
 * left-aligned title that ellipsizes at the end when space runs short.
 */
#include "app/widgets/page_header.h"

#include "app/widgets/material_icon.h"

namespace vandrelle {
namespace {


}  // namespace

PageHeader::PageHeader(const std::string& title, const char* titleClass, std::function<void()> onBack)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), onBack_(std::move(onBack)), title_(title) {
  // The back button exists only when a callback is given, so its click handler calls onBack_
  // without checking it.
  if (onBack_) {
    auto* back = Gtk::manage(new Gtk::Button());
    back->set_name("back_button");
    back->get_style_context()->add_class("icon-button");
    back->set_relief(Gtk::RELIEF_NONE);
    back->add(*Gtk::manage(new MaterialIcon(MaterialIcon::kArrowBack, 24)));
    back->get_accessible()->set_name("Back");
    back->set_tooltip_text("Back");
    back->set_valign(Gtk::ALIGN_CENTER);
    back->signal_clicked().connect([this] { onBack_(); });
    pack_start(*back, Gtk::PACK_SHRINK);
  }
  title_.set_name("page_title");
  title_.get_style_context()->add_class(titleClass);
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace vandrelle
