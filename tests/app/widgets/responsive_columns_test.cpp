/*
 * Tests ResponsiveColumns, a container that lays its children out in one column, or two once its
 * width exceeds a threshold. columnsFor is the bare decision, width against threshold. The layout
 * fixture places three labels of 40 px height in a 700-threshold, 16-spacing container and checks
 * each child's allocation. A counting label also checks that resizing across the threshold settles
 * after one layout instead of reallocating every frame.
 */
#include "app/widgets/responsive_columns.h"

#include <gtkmm/label.h>

#include <vector>

#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

struct ColumnsCase {
  int width;
  int threshold;
  int expected;
};

const ColumnsCase kColumnsCases[] = {
    {700, 700, 1}, {701, 700, 2}, {0, 700, 1}, {1400, 700, 2}, {400, 400, 1}, {401, 400, 2},
};

// Equality stays at one column (700 at 700, 400 at 400), and a zero width gives one column rather
// than failing.
TEST(ResponsiveColumns, TwoColumnsOnlyWhenStrictlyWiderThanTheThreshold) {
  for (const auto& c : kColumnsCases)
    EXPECT_EQ(c.expected, columnsFor(c.width, c.threshold)) << c.width << " at " << c.threshold;
}

// A label that counts its allocations.
class CountingLabel : public Gtk::Label {
 public:
  // The fixed 40 px height is the row height every placement check below adds to the 16 px
  // spacing.
  explicit CountingLabel(const char* text) : Gtk::Label(text) { set_size_request(-1, 40); }
  int allocations = 0;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    ++allocations;
    Gtk::Label::on_size_allocate(allocation);
  }
};

class ResponsiveColumnsLayoutTest : public testkit::ScreenWorldTest {
 protected:
  ResponsiveColumns& show(int width) {
    auto* columns = Gtk::manage(new ResponsiveColumns(700, 16));
    for (const char* text : {"one", "two", "three"}) {
      auto* label = Gtk::manage(new CountingLabel(text));
      cells_.push_back(label);
      columns->append(*label);
    }
    // Aligned to the start, the container gets its natural height rather than the whole 600 px,
    // which the height check in the wide test relies on.
    columns->set_valign(Gtk::ALIGN_START);
    world_.show(*columns, width, 600);
    return *columns;
  }

  Gdk::Rectangle placeOf(int cell) { return cells_[cell]->get_allocation(); }

  // The labels are owned by the container through Gtk::manage; these pointers only stay valid
  // while the shown container lives.
  std::vector<CountingLabel*> cells_;
};

TEST_F(ResponsiveColumnsLayoutTest, PutsTwoChildrenInARowWhenWide) {
  auto& columns = show(800);
  EXPECT_EQ(2, columns.columns());
  // 800 px less one 16 px gap, split in two, gives 392 px per column. The second cell starts 392 +
  // 16 to the right, and the third wraps to a second row 40 + 16 lower.
  EXPECT_EQ((800 - 16) / 2, placeOf(0).get_width());
  EXPECT_EQ(placeOf(0).get_y(), placeOf(1).get_y());
  EXPECT_EQ(placeOf(0).get_x() + (800 - 16) / 2 + 16, placeOf(1).get_x());
  EXPECT_EQ(placeOf(0).get_y() + 40 + 16, placeOf(2).get_y());
  // Two 40 px rows and one gap make 96.
  EXPECT_EQ(2 * 40 + 16, columns.get_allocated_height());
}

TEST_F(ResponsiveColumnsLayoutTest, StacksTheChildrenInOneColumnAtTheThreshold) {
  auto& columns = show(700);
  EXPECT_EQ(1, columns.columns());
  for (int cell = 0; cell < 3; ++cell) {
    // At the threshold every cell takes the full 700 px, and cell n sits n × 56 px below the
    // first.
    EXPECT_EQ(700, placeOf(cell).get_width()) << cell;
    EXPECT_EQ(placeOf(0).get_y() + cell * (40 + 16), placeOf(cell).get_y()) << cell;
  }
}

// After a frame has passed the allocation count is sampled. Two more frames must leave it
// unchanged, so a layout that keeps queueing another resize after crossing the threshold would
// fail here.
TEST_F(ResponsiveColumnsLayoutTest, SettlesAfterOneLayoutWhenResizedAcrossTheThreshold) {
  auto& columns = show(800);
  world_.show(columns, 650, 600);
  EXPECT_EQ(1, columns.columns());
  ASSERT_TRUE(testkit::waitForNextFrame(columns));
  const int allocations = cells_[0]->allocations;
  ASSERT_TRUE(testkit::waitForNextFrame(columns));
  ASSERT_TRUE(testkit::waitForNextFrame(columns));
  EXPECT_EQ(allocations, cells_[0]->allocations) << "layout keeps running with nothing changed";
}

}  // namespace
}  // namespace vandrelle
