#include "app/widgets/virtual_list.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/widgets/scroll_column.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

using testkit::pumpPending;
using testkit::pumpUntil;

constexpr int kHeaderHeight = 40;
constexpr int kTileHeight = 60;
enum RowKind { kHeader = 0, kTile = 1 };

// A row that shows which data row it is bound to.
class TestRow : public Gtk::Button {
 public:
  explicit TestRow(int height) { set_size_request(-1, height); }
  void bindTo(std::size_t index, const std::string& text) {
    index_ = index;
    set_label(text);
  }
  std::size_t index() const { return index_; }

 private:
  std::size_t index_ = 0;
};

// The page's column around the list, counting its layouts.
class CountedColumn : public Gtk::Box {
 public:
  CountedColumn() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {}
  int layouts() const { return layouts_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    ++layouts_;
    Gtk::Box::on_size_allocate(allocation);
  }

 private:
  int layouts_ = 0;
};

// Every tenth row a header, the others tiles: 10,000 rows by default.
std::vector<int> headersAndTiles(std::size_t count) {
  std::vector<int> kinds(count, kTile);
  for (std::size_t i = 0; i < count; i += 10) kinds[i] = kHeader;
  return kinds;
}

// What holds the page around the list: a scroll column as the app's pages
// have, a plain viewport, or the window itself.
enum class Holder { scrollColumn, viewport, window };

class VirtualListTest : public testkit::ScreenTest {
 protected:
  // The page: a title above the list, in one scroll, 400 × 600; rows of TestRow.
  VirtualList& showList(std::vector<int> kinds, Holder holder = Holder::scrollColumn) {
    return showList(std::move(kinds), testKinds(), holder);
  }

  // Headers and tiles of TestRow.
  std::vector<VirtualList::Kind> testKinds() {
    auto bind = [this](TestRow& row, std::size_t index) { row.bindTo(index, prefix_ + std::to_string(index)); };
    return {
        VirtualList::kindOf<TestRow>([] { return new TestRow(kHeaderHeight); }, bind),
        VirtualList::kindOf<TestRow>([] { return new TestRow(kTileHeight); }, bind),
    };
  }

  // The same page with rows of other kinds.
  VirtualList& showList(std::vector<int> rows, std::vector<VirtualList::Kind> kinds,
                        Holder holder = Holder::scrollColumn) {
    list_ = Gtk::manage(new VirtualList(std::move(kinds)));
    list_->setRows(std::move(rows));
    auto* column = Gtk::manage(new CountedColumn());
    column_ = column;
    auto* title = Gtk::manage(new Gtk::Label("Title"));
    title->set_size_request(-1, 100);
    column->pack_start(*title, Gtk::PACK_SHRINK);
    column->pack_start(*list_, Gtk::PACK_SHRINK);
    if (holder == Holder::window) {
      showInWindow(*column, 400, 600);
    } else {
      scroll_ = Gtk::manage(new Gtk::ScrolledWindow());
      scroll_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      if (holder == Holder::viewport) {
        scroll_->add(*column);
      } else {
        auto* scrollColumn = Gtk::manage(new ScrollColumn);
        scrollColumn->setChild(*column);
        scroll_->add(*scrollColumn);
      }
      showInWindow(*scroll_, 400, 600);
    }
    EXPECT_TRUE(pumpPending());
    return *list_;
  }

  void scrollTo(double value) {
    scroll_->get_vadjustment()->set_value(value);
    EXPECT_TRUE(pumpPending());
  }

  TestRow& row(std::size_t index) {
    auto* built = list_->builtRow(index);
    EXPECT_NE(nullptr, built) << "row " << index << " is not built";
    return *static_cast<TestRow*>(built);
  }

  // Every built row shows its own data row and lies where the layout puts it.
  void expectBuiltRowsInPlace() {
    const Gtk::Allocation list = list_->get_allocation();
    ASSERT_LT(list_->firstBuilt(), list_->endBuilt());
    for (std::size_t index = list_->firstBuilt(); index < list_->endBuilt(); ++index) {
      TestRow& built = row(index);
      EXPECT_EQ(index, built.index());
      EXPECT_EQ(prefix_ + std::to_string(index), built.get_label());
      EXPECT_EQ(list.get_y() + list_->rowTop(index), built.get_allocation().get_y()) << index;
      EXPECT_EQ(list_->rowHeight(index), built.get_allocation().get_height()) << index;
      EXPECT_EQ(list.get_width(), built.get_allocation().get_width()) << index;
      EXPECT_TRUE(built.get_child_visible()) << index;
    }
  }

  // The built rows cover the view and reach past it by at most the overscan
  // and one row.
  void expectBuiltRowsCoverTheView() {
    const double value = scroll_->get_vadjustment()->get_value();
    const double page = scroll_->get_vadjustment()->get_page_size();
    const int listTop = list_->get_allocation().get_y();
    const int builtTop = listTop + list_->rowTop(list_->firstBuilt());
    const std::size_t last = list_->endBuilt() - 1;
    const int builtBottom = listTop + list_->rowTop(last) + list_->rowHeight(last);
    EXPECT_LE(builtTop, std::max<double>(value, listTop));
    EXPECT_GE(builtTop, value - VirtualList::kDefaultOverscan - kTileHeight);
    EXPECT_GE(builtBottom, std::min<double>(value + page, listTop + list_->get_allocated_height()));
    EXPECT_LE(builtBottom, value + page + VirtualList::kDefaultOverscan + kTileHeight);
  }

  VirtualList* list_ = nullptr;
  CountedColumn* column_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  std::string prefix_ = "row ";
};

TEST_F(VirtualListTest, ALongListTakesItsWholeHeightAndBuildsOnlyTheView) {
  auto& list = showList(headersAndTiles(10'000));
  // 1,000 headers and 9,000 tiles.
  EXPECT_EQ(1'000 * kHeaderHeight + 9'000 * kTileHeight, list.get_allocated_height());
  EXPECT_EQ(100 + list.get_allocated_height(), scroll_->get_vadjustment()->get_upper());
  EXPECT_EQ(0u, list.firstBuilt());
  expectBuiltRowsInPlace();
  expectBuiltRowsCoverTheView();
  EXPECT_LT(list.endBuilt(), 20u);
  // Widgets for a view wherever it lies, no more.
  EXPECT_LE(list.madeCount(), 2 * list.endBuilt());
}

// Every widget a view can hold is made with the first view, so a scroll
// only binds rows, from the first frame on, whichever kinds come into view.
TEST_F(VirtualListTest, ScrollingMakesNoRowAfterTheFirstView) {
  std::vector<int> kinds = headersAndTiles(2'000);
  std::fill(kinds.begin() + 1'000, kinds.begin() + 1'100, kHeader);  // a run of headers only
  auto& list = showList(std::move(kinds));
  const std::size_t made = list.madeCount();
  const double page = scroll_->get_vadjustment()->get_page_size();
  for (double value = 0; value < scroll_->get_vadjustment()->get_upper(); value += page / 3) {
    scrollTo(value);
    expectBuiltRowsInPlace();
  }
  EXPECT_GT(list.endBuilt(), 1'900u);
  EXPECT_EQ(made, list.madeCount());
}

TEST_F(VirtualListTest, RowsOfEachKindTakeTheirKindsHeight) {
  auto& list = showList({kTile, kHeader, kHeader, kTile, kTile, kHeader});
  const int tops[] = {0, 60, 100, 140, 200, 260};
  for (std::size_t index = 0; index < 6; ++index) EXPECT_EQ(tops[index], list.rowTop(index)) << index;
  EXPECT_EQ(300, list.get_allocated_height());
  EXPECT_EQ(6u, list.endBuilt());
  expectBuiltRowsInPlace();
}

TEST_F(VirtualListTest, ScrollingRecyclesRowsAndKeepsEveryOneInPlace) {
  auto& list = showList(headersAndTiles(10'000));
  const double page = scroll_->get_vadjustment()->get_page_size();
  std::size_t mostBuilt = 0;
  for (double value = 0; value < 40'000; value += page / 3) {
    scrollTo(value);
    expectBuiltRowsInPlace();
    expectBuiltRowsCoverTheView();
    mostBuilt = std::max(mostBuilt, list.endBuilt() - list.firstBuilt());
  }
  EXPECT_GT(list.firstBuilt(), 500u);
  // A view's worth of each kind, however far it went.
  EXPECT_LE(list.madeCount(), 2 * mostBuilt);
  // Rows out of view are not on screen.
  std::size_t shown = 0;
  for (Gtk::Widget* child : list.get_children()) shown += child->get_mapped() ? 1 : 0;
  EXPECT_EQ(list.endBuilt() - list.firstBuilt(), shown);
}

// In a scrolled window's own viewport the list works as well.
TEST_F(VirtualListTest, InAViewportTooEveryBuiltRowIsInPlace) {
  auto& list = showList(headersAndTiles(10'000), Holder::viewport);
  const auto adjustment = scroll_->get_vadjustment();
  for (double value = 0; value < 20'000; value += adjustment->get_page_size() / 3) {
    scrollTo(value);
    expectBuiltRowsInPlace();
    expectBuiltRowsCoverTheView();
  }
  scrollTo(adjustment->get_upper() - adjustment->get_page_size());
  EXPECT_EQ(10'000u, list.endBuilt());
  expectBuiltRowsInPlace();
}

// Each row bound anew sets its label, which asks for a new size; the page
// around the list is not laid out again for it.
TEST_F(VirtualListTest, ScrollingDoesNotLayOutThePageAgain) {
  auto& list = showList(headersAndTiles(10'000));
  const int layouts = column_->layouts();
  const double page = scroll_->get_vadjustment()->get_page_size();
  for (double value = 0; value < 20'000; value += page / 2) {
    scrollTo(value);
    ASSERT_TRUE(testkit::waitForNextFrame(*window_));
  }
  EXPECT_GT(list.firstBuilt(), 200u);
  expectBuiltRowsInPlace();
  EXPECT_EQ(layouts, column_->layouts());
}

// In a viewport, which keeps a copy of what it showed, rows that stay in view
// while the page scrolls keep what they drew: a frame draws only the rows
// that came into view. (Plain labels: a button's own input window is another
// matter, see the scroll benchmarks. A scroll column draws its whole view.)
TEST_F(VirtualListTest, ScrollingDrawsOnlyTheRowsThatCameIntoView) {
  std::map<const Gtk::Widget*, int> draws;
  const auto countDraws = [&draws](Gtk::Label* label) {
    label->signal_draw().connect(
        [&draws, label](const Cairo::RefPtr<Cairo::Context>&) {
          ++draws[label];
          return false;
        },
        false);
    label->set_size_request(-1, kTileHeight);
    return label;
  };
  auto& list = showList(std::vector<int>(2'000, 0), {VirtualList::kindOf<Gtk::Label>(
                                                        [&] { return countDraws(new Gtk::Label()); },
                                                        [](Gtk::Label& row, std::size_t index) {
                                                          row.set_text("label " + std::to_string(index));
                                                        })},
                         Holder::viewport);
  const auto adjustment = scroll_->get_vadjustment();
  const double page = adjustment->get_page_size();
  // The rows wholly inside the view now.
  const auto inView = [&] {
    std::set<const Gtk::Widget*> rows;
    const int listTop = list.get_allocation().get_y();
    for (std::size_t index = list.firstBuilt(); index < list.endBuilt(); ++index) {
      const int top = listTop + list.rowTop(index);
      if (top >= adjustment->get_value() && top + list.rowHeight(index) <= adjustment->get_value() + page)
        rows.insert(list.builtRow(index));
    }
    return rows;
  };
  ASSERT_TRUE(testkit::waitForNextFrame(*window_));
  for (double value = page / 4; value < 10 * page; value += page / 4) {
    const std::set<const Gtk::Widget*> before = inView();
    draws.clear();
    scrollTo(value);
    ASSERT_TRUE(testkit::waitForNextFrame(*window_));
    int redrawn = 0;
    for (const Gtk::Widget* row : inView()) redrawn += before.count(row) ? draws[row] : 0;
    EXPECT_EQ(0, redrawn) << "at " << value;
  }
}

TEST_F(VirtualListTest, ScrollingToTheEndBuildsTheLastRowAtTheListsBottom) {
  auto& list = showList(headersAndTiles(10'000));
  auto adjustment = scroll_->get_vadjustment();
  scrollTo(adjustment->get_upper() - adjustment->get_page_size());
  EXPECT_EQ(10'000u, list.endBuilt());
  expectBuiltRowsInPlace();
  const auto last = row(9'999).get_allocation();
  EXPECT_EQ(list.get_allocation().get_y() + list.get_allocated_height(), last.get_y() + last.get_height());
  EXPECT_TRUE(row(9'999).get_mapped());

  scrollTo(0);
  EXPECT_EQ(0u, list.firstBuilt());
  expectBuiltRowsInPlace();
}

TEST_F(VirtualListTest, NewDataRebindsTheBuiltRowsAndChangesTheHeight) {
  auto& list = showList(headersAndTiles(10'000));
  scrollTo(20'000);
  const std::size_t made = list.madeCount();

  prefix_ = "new ";
  list.setRows(std::vector<int>(300, kTile));
  ASSERT_TRUE(pumpUntil([&] { return list.get_allocated_height() == 300 * kTileHeight; }));
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(300u, list.rowCount());
  expectBuiltRowsInPlace();  // every built row shows the new data
  expectBuiltRowsCoverTheView();
  EXPECT_LE(list.madeCount(), made + list.endBuilt() - list.firstBuilt());

  list.setRows({});
  ASSERT_TRUE(pumpUntil([&] { return list.get_allocated_height() <= 1; }));
  EXPECT_EQ(list.firstBuilt(), list.endBuilt());
}

// Rows whose data came late show it where they are, the page not laid out again.
TEST_F(VirtualListTest, RebindingShowsNewContentsInPlaceWithoutALayout) {
  auto& list = showList(headersAndTiles(10'000));
  scrollTo(20'000);
  const auto first = list.firstBuilt();
  const auto end = list.endBuilt();
  const int layouts = column_->layouts();

  prefix_ = "read ";
  list.rebindBuilt();
  ASSERT_TRUE(pumpPending());
  EXPECT_EQ(first, list.firstBuilt());
  EXPECT_EQ(end, list.endBuilt());
  expectBuiltRowsInPlace();  // every built row shows its new contents
  EXPECT_EQ(layouts, column_->layouts());
}

TEST_F(VirtualListTest, WithoutAScrollEveryRowIsInTheWindow) {
  auto& list = showList(headersAndTiles(20), Holder::window);
  EXPECT_EQ(0u, list.firstBuilt());
  EXPECT_EQ(20u, list.endBuilt());
  expectBuiltRowsInPlace();
}

TEST_F(VirtualListTest, TabWalksPastTheRowsFirstBuilt) {
  auto& list = showList(headersAndTiles(1'000));
  const std::size_t firstEnd = list.endBuilt();
  testkit::giveKeyboardFocus(*window_);
  row(0).grab_focus();
  for (std::size_t step = 0; step < firstEnd + 10; ++step) {
    window_->child_focus(Gtk::DIR_TAB_FORWARD);
    // The list builds the rows the focus scrolls to at its next layout.
    ASSERT_TRUE(testkit::waitForNextFrame(list));
  }
  auto* focused = dynamic_cast<TestRow*>(window_->get_focus());
  ASSERT_NE(nullptr, focused);
  EXPECT_EQ(firstEnd + 10, focused->index());
  EXPECT_TRUE(focused->get_mapped());
  const double value = scroll_->get_vadjustment()->get_value();
  const auto place = focused->get_allocation();
  EXPECT_GE(place.get_y(), value);
  EXPECT_LE(place.get_y() + place.get_height(), value + scroll_->get_vadjustment()->get_page_size());
}

}  // namespace
}  // namespace vandrelle
