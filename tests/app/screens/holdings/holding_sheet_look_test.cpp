#include "app/widgets/theme_host.h"
#include "platform/ui/snack_bar_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/holdings/holding_sheet_fixture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class HoldingSheetLookTest : public HoldingSheetTest {
 protected:
  Gdk::Rectangle placeOf(const std::string& name) {
    auto& widget = WidgetFinder::requireByName(panel(), name);
    return placeWithin(widget, panel());
  }
};

// Boxes side by side start on one line and are as high as each other; a
// box alone ends where the full-width boxes below it end.
TEST_F(HoldingSheetLookTest, FieldBoxesLineUp) {
  open(broker());
  ASSERT_TRUE(waitForNextFrame(panel()));
  const auto amount = placeOf("units_entry");
  const auto currency = placeOf("currency");
  EXPECT_EQ(amount.get_y(), currency.get_y());
  EXPECT_EQ(amount.get_height(), currency.get_height());

  choose("asset_class", "Stocks");
  ASSERT_TRUE(waitForNextFrame(panel()));
  const auto symbol = placeOf("symbol_entry");
  const auto name = placeOf("name_entry");
  EXPECT_EQ(name.get_x() + name.get_width(), symbol.get_x() + symbol.get_width());
  EXPECT_EQ(name.get_height(), symbol.get_height());
}

// The Annual/Monthly choice beside the rate field is as high as the field's
// box and level with it.
TEST_F(HoldingSheetLookTest, ThePeriodChoiceIsAsHighAsTheRateField) {
  open(equity());
  ASSERT_TRUE(waitForNextFrame(panel()));
  const auto rate = placeOf("rate_entry");
  const auto period = placeOf("rate_period");
  EXPECT_EQ(rate.get_height(), period.get_height());
  EXPECT_EQ(rate.get_y(), period.get_y());
}

// The message that a date is missing covers none of the sheet: not the rate
// field's helper, not the save button.
TEST_F(HoldingSheetLookTest, TheMissingDateMessageCoversNothingOfTheSheet) {
  open(equity());
  type("name", "City flat");
  type("value", "300000");
  save();
  auto& bar = WidgetFinder::requireByName(world_.snackBarHost(), "snack_bar");
  ASSERT_TRUE(pumpUntil([&] { return world_.snackBarHost().get_child_revealed() && bar.get_mapped(); }));
  ASSERT_TRUE(waitForNextFrame(bar));
  auto& window = world_.window();
  const auto shown = placeWithin(bar, window);
  for (const char* name : {"rate_support", "save_button", "rate_entry"}) {
    const auto covered = placeWithin(WidgetFinder::requireByName(panel(), name), window);
    bool overlaps = false;
    Gdk::Rectangle(shown).intersect(covered, overlaps);
    EXPECT_FALSE(overlaps) << name << " lies under the message";
  }
  saveShot("holding_sheet_date_message_light.png");
}

}  // namespace
}  // namespace vandrelle::testkit
