/*
 * Builds the shared catalogue layout once and afterwards rebuilds only the card list. The tab
 * bar's change callback and the derived page both call showList. showList asks the virtual
 * cardsOfTab for the selected tab and packs those cards. When the tab has no cards, it packs the
 * centred lines of emptyLines instead. The floating "+" passes the selected tab to onAdd.
 * confirmDelete wraps a removal in the confirmation dialog so that it runs only on a yes.
 */
#include "app/screens/catalogues/catalogue_page.h"

#include <gtkmm/label.h>

#include <initializer_list>

#include "app/screen_context.h"
#include "app/screens/catalogues/catalogue_back_arrow.h"
#include "app/utils/confirmation_dialog.h"
#include "app/widgets/floating_add_button.h"
#include "app/widgets/max_width_frame.h"
#include "app/widgets/page_header.h"

namespace vandrelle {
namespace {

constexpr int kSideMargin = 20;
constexpr int kTopMargin = 24;
constexpr int kEmptyLineGap = 4;

std::vector<SegmentedChoice::Segment> segments(const std::array<std::string, 2>& tabs) {
  return {{tabs[0]}, {tabs[1]}};
}

}  // namespace

CataloguePage::CataloguePage(const ScreenContext& context, const Setup& setup)
    : context_(context),
      column_(Gtk::ORIENTATION_VERTICAL, 16),
      tabs_("catalogue_tabs", segments(setup.tabs), 0, [this](std::size_t) { showList(); }),
      list_(Gtk::ORIENTATION_VERTICAL, kCardGap) {
  set_name(setup.name);
  get_style_context()->add_class("vd-page");

  // The list scrolls under the header; its side margins sit inside the
  // scroller, so the cards' shadows are not cut off.
  auto* header = Gtk::manage(new PageHeader(setup.title, "page-title", catalogueBackAction(context, *this)));
  for (Gtk::Widget* fixed : std::initializer_list<Gtk::Widget*>{header, &tabs_}) {
    fixed->set_margin_start(kSideMargin);
    fixed->set_margin_end(kSideMargin);
    column_.pack_start(*fixed, Gtk::PACK_SHRINK);
  }
  column_.set_margin_top(kTopMargin);
  // Styles setup.tabs.size() segments, which is always two for the std::array.
  applyCatalogueTabLook(tabs_, setup.tabs.size(), setup.tabLook);

  list_.set_name("catalogue_list");
  list_.set_margin_start(kSideMargin);
  list_.set_margin_end(kSideMargin);
  list_.set_margin_top(4);
  // The bottom margin of 100 lets the last card scroll clear of the floating "+" that lies over
  // the list.
  list_.set_margin_bottom(kRoomForAddButton);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.add(list_);
  column_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);

  // Caps the column at kMaxWidth (800) inside the frame.
  auto* frame = Gtk::manage(new MaxWidthFrame(kMaxWidth));
  frame->add(column_);
  add(*frame);
  // The "+" is an overlay child, so it floats above the scroller instead of scrolling with the
  // cards.
  add_overlay(*Gtk::manage(new FloatingAddButton([this] { onAdd(selectedTab()); }, setup.addName)));
  show_all();
}

void CataloguePage::showList() {
  droppedCards_.dropAll(list_);
  const std::size_t tab = selectedTab();
  const std::vector<Gtk::Widget*> cards = cardsOfTab(tab);
  if (cards.empty()) {
    showEmpty(tab);
  } else {
    for (Gtk::Widget* card : cards) list_.pack_start(*card, Gtk::PACK_SHRINK);
  }
  // Needed because the cards and empty lines are packed after the constructor's show_all has
  // already run.
  list_.show_all();
}

void CataloguePage::showEmpty(std::size_t tab) {
  auto* empty = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, kEmptyLineGap));
  empty->set_name("catalogue_empty");
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->set_halign(Gtk::ALIGN_CENTER);
  const std::vector<std::string> lines = emptyLines(tab);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    auto* line = Gtk::manage(new Gtk::Label(lines[index]));
    // Lines are named by index; for example, the second of two lines becomes "empty_line_1".
    line->set_name("empty_line_" + std::to_string(index));
    line->get_style_context()->add_class("tile-subtitle");
    line->set_justify(Gtk::JUSTIFY_CENTER);
    empty->pack_start(*line, Gtk::PACK_SHRINK);
  }
  // Expands within list_ so the box's centre alignment has room to act.
  list_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
}

void CataloguePage::confirmDelete(const std::string& title, const std::string& name, std::function<void()> remove) {
  // The name goes into the message: "Food" gives "Are you sure you want to delete Food?". remove
  // is moved into the continuation and runs only when confirmed is true.
  showConfirmationDialog(context_.modalHost(), "Are you sure you want to delete " + name + "?", title)
      .then([remove = std::move(remove)](bool confirmed) {
        if (confirmed) remove();
      });
}

}  // namespace vandrelle
