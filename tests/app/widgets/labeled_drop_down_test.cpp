#include "app/widgets/labeled_drop_down.h"

#include <vector>

#include "platform/ui/widget_finder.h"
#include "tests/support/screen_test.h"

namespace vandrelle {
namespace {

class LabeledDropDownTest : public testkit::ScreenTest {
 protected:
  LabeledDropDown& show() {
    field_ = Gtk::manage(new LabeledDropDown("category", "Category", [this](std::size_t p) { chosen_.push_back(p); }));
    showInWindow(*field_);
    return *field_;
  }

  LabeledDropDown* field_ = nullptr;
  std::vector<std::size_t> chosen_;
};

TEST_F(LabeledDropDownTest, EntriesWithTheSameNameAreToldApartByPosition) {
  auto& field = show();
  field.setEntries({"Transfers", "Groceries", "Transfers"}, 2);
  EXPECT_EQ(std::optional<std::size_t>(2), field.shownPosition());
  field.choose(0);
  EXPECT_EQ(std::optional<std::size_t>(0), field.shownPosition());
  EXPECT_EQ((std::vector<std::size_t>{0}), chosen_);
  EXPECT_EQ("Category", WidgetFinder::labelText(field, "category_label"));
  EXPECT_EQ("Category", std::string(field.comboBox().get_accessible()->get_name()));
}

TEST_F(LabeledDropDownTest, MayShowNoneAndCodeChangesAreNotReported) {
  auto& field = show();
  field.setEntries({"Checking", "Savings"}, std::nullopt);
  EXPECT_EQ(std::nullopt, field.shownPosition());
  field.show(1);
  EXPECT_EQ(std::optional<std::size_t>(1), field.shownPosition());
  field.show(5);  // past the end: none
  EXPECT_EQ(std::nullopt, field.shownPosition());
  field.setEntries({"Checking"}, 0);
  EXPECT_TRUE(chosen_.empty());
}

}  // namespace
}  // namespace vandrelle
