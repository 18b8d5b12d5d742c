/*
 * Tests LabeledDropDown. Entries are identified by position rather than by name. Only a user's
 * choice is reported to the callback, while show() and setEntries() are not. The label names the
 * part that takes focus. Real key presses sent through the X server move focus into the field and
 * on out of it. The fixture's show() builds a field whose callback appends each reported position
 * to chosen_, so a test can check exactly which choices were reported and in what order.
 */
#include "app/widgets/labeled_drop_down.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <vector>

#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/real_input.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class LabeledDropDownTest : public testkit::ScreenTest {
 protected:
  LabeledDropDown& show() {
    // The callback records every reported position, so a test can tell how many reports were made,
    // not only the last one.
    field_ = Gtk::manage(new LabeledDropDown("category", "Category", [this](std::size_t p) { chosen_.push_back(p); }));
    showInWindow(*field_);
    return *field_;
  }

  LabeledDropDown* field_ = nullptr;
  std::vector<std::size_t> chosen_;
};

TEST_F(LabeledDropDownTest, EntriesWithTheSameNameAreToldApartByPosition) {
  auto& field = show();
  // Two entries share the name "Transfers"; position 2 selects the second of them, which a lookup
  // by name could not tell apart from position 0.
  field.setEntries({"Transfers", "Groceries", "Transfers"}, 2);
  EXPECT_EQ(std::optional<std::size_t>(2), field.shownPosition());
  field.choose(0);
  EXPECT_EQ(std::optional<std::size_t>(0), field.shownPosition());
  // choose() reports exactly once, with the position it was given.
  EXPECT_EQ((std::vector<std::size_t>{0}), chosen_);
  EXPECT_EQ("Category", WidgetFinder::labelText(field, "category_label"));
  // The combo box's accessible name is the label text, so a screen reader reads "Category" for it.
  EXPECT_EQ("Category", std::string(field.comboBox().get_accessible()->get_name()));
}

// Through the X server: Tab walks into the drop-down and on out of it to the
// next control, and Shift+Tab back, instead of staying on the drop-down.
TEST_F(LabeledDropDownTest, TabMovesThroughTheDropDownBothWays) {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  auto* before = Gtk::manage(new Gtk::Button("Before"));
  // A null callback is accepted; focus movement does not depend on it.
  auto* field = Gtk::manage(new LabeledDropDown("category", "Category", nullptr));
  field->setEntries({"Groceries", "Travel"}, 0);
  auto* after = Gtk::manage(new Gtk::Button("After"));
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(before), static_cast<Gtk::Widget*>(field),
                            static_cast<Gtk::Widget*>(after)})
    column->pack_start(*part, Gtk::PACK_SHRINK);
  showInWindow(*column);
  before->grab_focus();
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab);
  // Focus lands on a widget inside the field rather than on the field itself, so the check is for
  // ancestry, not identity.
  ASSERT_TRUE(testkit::pumpUntil([&] { return window_->get_focus() && window_->get_focus()->is_ancestor(*field); }));
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab);
  EXPECT_TRUE(testkit::pumpUntil([&] { return after->has_focus(); })) << "Tab leaves the drop-down";
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab, GDK_SHIFT_MASK);
  ASSERT_TRUE(testkit::pumpUntil([&] { return window_->get_focus() && window_->get_focus()->is_ancestor(*field); }));
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab, GDK_SHIFT_MASK);
  EXPECT_TRUE(testkit::pumpUntil([&] { return before->has_focus(); })) << "Shift+Tab leaves the drop-down";
}

// GTK gives the focus to a button inside the drop-down; a screen reader
// announces that button, so it carries the field's label.
TEST_F(LabeledDropDownTest, ThePartThatTabFocusesIsNamedAfterTheLabel) {
  auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8));
  auto* before = Gtk::manage(new Gtk::Button("Before"));
  auto* field = Gtk::manage(new LabeledDropDown("category", "Category", nullptr));
  field->setEntries({"Groceries", "Travel"}, 0);
  column->pack_start(*before, Gtk::PACK_SHRINK);
  column->pack_start(*field, Gtk::PACK_SHRINK);
  showInWindow(*column);
  before->grab_focus();
  testkit::pressKeyThroughX(*window_, GDK_KEY_Tab);
  ASSERT_TRUE(testkit::pumpUntil([&] { return window_->get_focus() && window_->get_focus()->is_ancestor(*field); }));
  EXPECT_EQ("Category", window_->get_focus()->get_accessible()->get_name());
}

TEST_F(LabeledDropDownTest, MayShowNoneAndCodeChangesAreNotReported) {
  auto& field = show();
  // std::nullopt leaves nothing selected even though the list has entries.
  field.setEntries({"Checking", "Savings"}, std::nullopt);
  EXPECT_EQ(std::nullopt, field.shownPosition());
  field.show(1);
  EXPECT_EQ(std::optional<std::size_t>(1), field.shownPosition());
  field.show(5);  // past the end: none
  EXPECT_EQ(std::nullopt, field.shownPosition());
  // Replacing the entries with a selection made from code does not report either, so chosen_ stays
  // empty.
  field.setEntries({"Checking"}, 0);
  EXPECT_TRUE(chosen_.empty());
}

}  // namespace
}  // namespace vandrelle
