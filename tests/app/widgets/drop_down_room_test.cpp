#include <gtk/gtk.h>
#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "app/widgets/labeled_drop_down.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

// A place on screen: where a window's top and bottom lie on the root window.
struct Span {
  int top;
  int bottom;
};

Span spanOf(Gtk::Widget& toplevel) {
  int x = 0, y = 0;
  toplevel.get_window()->get_origin(x, y);
  return {y, y + toplevel.get_window()->get_height()};
}

Gtk::Widget& listOf(Gtk::ComboBox& combo) {
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo.gobj());
  return *Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
}

class DropDownRoomTest : public ScreenTest {
 protected:
  void TearDown() override {
    if (field_) field_->comboBox().popdown();
    pumpPending();
    ScreenTest::TearDown();
  }

  // A window 420 x 520 with a drop-down of `count` entries `above` pixels
  // down, its list opened by the X pointer.
  Gtk::Widget& openList(int above, int count) {
    auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    auto* spacer = Gtk::manage(new Gtk::Box());
    spacer->set_size_request(-1, above);
    column->pack_start(*spacer, Gtk::PACK_SHRINK);
    field_ = Gtk::manage(new LabeledDropDown("long_list", "Currency", [](std::size_t) {}));
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back("Entry " + std::to_string(i));
    field_->setEntries(entries, 0);
    column->pack_start(*field_, Gtk::PACK_SHRINK);
    showInWindow(*column, 420, 520);
    Gtk::Widget& list = listOf(field_->comboBox());
    Gtk::Widget& combo = field_->comboBox();
    EXPECT_TRUE(openUntilOnScreen(list, [&] {
      clickWithPointer(combo, combo.get_allocated_width() / 2, combo.get_allocated_height() / 2);
    }));
    EXPECT_TRUE(waitForNextFrame(*list.get_toplevel()));
    return list;
  }

  LabeledDropDown* field_ = nullptr;
};

// A list longer than the room beside its field stays inside the app's
// window, below the field or, where there is more room, above it, and
// scrolls; a short one hangs below its field at its own height.
TEST_F(DropDownRoomTest, TheListStaysInsideTheWindow) {
  struct Case {
    const char* what;
    int above;
    int count;
    bool below;
  };
  const Case cases[] = {{"a long list near the top", 20, 60, true},
                        {"a long list near the bottom", 400, 60, false},
                        {"a short list near the top", 20, 3, true}};
  for (const auto& c : cases) {
    Gtk::Widget& list = openList(c.above, c.count);
    grabFromScreen(*list.get_toplevel(), std::string("drop_down_room_") + std::to_string(&c - cases) + ".png");
    const Span window = spanOf(*window_);
    const Span shown = spanOf(*list.get_toplevel());
    Gtk::Widget& combo = field_->comboBox();
    int x = 0, y = 0;
    combo.translate_coordinates(*combo.get_toplevel(), 0, 0, x, y);
    const int fieldTop = window.top + y, fieldBottom = fieldTop + combo.get_allocated_height();
    EXPECT_GE(shown.top, window.top) << c.what;
    EXPECT_LE(shown.bottom, window.bottom) << c.what;
    if (c.below)
      EXPECT_GE(shown.top, fieldBottom) << c.what;
    else
      EXPECT_LE(shown.bottom, fieldTop) << c.what;
    field_->comboBox().popdown();
    ASSERT_TRUE(pumpUntil([&] { return !list.get_mapped(); })) << c.what;
    window_.reset();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_name("test_window");
  }
}

}  // namespace
}  // namespace vandrelle::testkit
