/*
 * Builds the page's widget tree once and swaps the selected tab's view in and out of tabContent_.
 * The scroller holds a ScrollColumn, then a MaxWidthFrame, then column_ with the title block, tab
 * bar and tab content stacked. The floating button is an overlay child above the scroller.
 */
#include "app/widgets/tabbed_page.h"

#include "app/widgets/max_width_frame.h"
#include "app/widgets/scroll_column.h"

namespace vandrelle {

TabbedPage::TabbedPage(const TabbedPageLook& look, std::size_t selected, std::function<void(std::size_t)> onSelected)
    : intro_(look.title, look.subtitle, look.subtitleName),
      tabs_(look.tabsName, look.tabs, selected, std::move(onSelected)) {
  set_name(look.name);
  get_style_context()->add_class("vd-page");
  // No horizontal scrolling; only the column scrolls vertically.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  tabContent_.set_name(look.contentName);
  tabContent_.set_margin_bottom(kAddButtonRoom);
  column_.get_style_context()->add_class("page-padding");
  column_.pack_start(intro_, Gtk::PACK_SHRINK);
  column_.pack_start(tabs_, Gtk::PACK_SHRINK);
  column_.pack_start(tabContent_, Gtk::PACK_SHRINK);
  auto* frame = Gtk::manage(new MaxWidthFrame(look.maxWidth));
  // Aligned to the top, so a short tab view starts under the tab bar.
  frame->set_valign(Gtk::ALIGN_START);
  frame->add(column_);
  auto* column = Gtk::manage(new ScrollColumn);
  column->setChild(*frame);
  scroller_.add(*column);
  add(scroller_);
  show_all();
}

void TabbedPage::showTabView(Gtk::Widget& view, FloatingAddButton* addButton) {
  // The previous view and button are destroyed first, so there is at most one of each.
  clearTabView();
  tabContent_.pack_start(view, Gtk::PACK_SHRINK);
  tabContent_.show_all();
  if (!addButton) return;
  addButton_ = addButton;
  add_overlay(*addButton_);
  addButton_->show_all();
}

void TabbedPage::clearTabView() {
  for (Gtk::Widget* child : tabContent_.get_children()) {
    tabContent_.remove(*child);
    delete child;
  }
  if (addButton_) {
    // The button is taken out of this overlay before deletion, and the pointer is cleared so a
    // later clear does not delete it twice.
    Gtk::Container::remove(*addButton_);
    delete addButton_;
    addButton_ = nullptr;
  }
}

}  // namespace vandrelle
