/*
 * Tests the currency field and the picker sheet it opens. It checks the flag and code the field
 * shows, a code set again by the owner, the fall-back to the dollar for an unknown code, the
 * picker's sections, order and height, the alignment of the star column, starring that is saved to
 * preferences, and picking or dismissing. The fixture shows the field in a 420 by 800 window and
 * records in changes_ every code handed back through the change callback. Tests use changes_ to
 * check that only a row tap reports a change.
 */
#include "app/widgets/currency_selector.h"

#include <gtkmm/box.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/currency.h"
#include "app/providers/starred_currencies_provider.h"
#include "app/services/app_storage.h"
#include "app/services/preference_keys.h"
#include "app/widgets/currency_picker.h"
#include "platform/ui/widget_finder.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/screen_test.h"
#include "tests/support/screen_world.h"

namespace vandrelle {
namespace {

using testkit::pumpUntil;
namespace keys = preference_keys;

// The two regional indicator code points of the US flag, which the field shows for a code outside
// the table.
const std::string kUsFlag = "\U0001F1FA\U0001F1F8";

class CurrencySelectorTest : public testkit::ScreenWorldTest {
 protected:
  CurrencySelector& show(const std::string& code) {
    auto* page = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
    // Gtk::manage hands the selector to its page, and the fixture keeps only a raw pointer to it;
    // the callback only records the picked code.
    selector_ = Gtk::manage(new CurrencySelector(world_.context(), code, [this](const std::string& picked) {
      changes_.push_back(picked);
    }));
    page->pack_start(*selector_, Gtk::PACK_SHRINK);
    world_.show(*page, 420, 800);
    return *selector_;
  }

  // Taps the field and waits for the sheet to be up.
  CurrencyPicker& openPicker() {
    EXPECT_TRUE(WidgetFinder::activate(*selector_));
    // The picker is read as the modal host's top content; if activation opened anything else, the
    // cast yields null and the test throws instead of dereferencing it.
    auto* picker = dynamic_cast<CurrencyPicker*>(world_.modalHost().topContent());
    if (!picker) throw std::runtime_error("the field opened no currency picker");
    EXPECT_TRUE(testkit::waitUntilSheetIsUp(*picker, world_.modalHost()));
    return *picker;
  }

  // The codes in list order under each caption.
  static std::vector<std::string> codesOf(const std::vector<std::string>& all, std::size_t from, std::size_t count) {
    // from + count must not pass the end of all, because the iterators are not checked.
    return {all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(from + count)};
  }

  bool pickerOpen() { return world_.modalHost().depth() > 0; }

  CurrencySelector* selector_ = nullptr;
  std::vector<std::string> changes_;
};

TEST_F(CurrencySelectorTest, ShowsTheFlagASpaceAndTheCodeOnA52PixelField) {
  auto& field = show("EUR");
  EXPECT_EQ(Currency::getByCode("EUR").flag() + " EUR", field.shownText());
  // The accessible name is the bare code, without the flag.
  EXPECT_EQ("EUR", field.get_accessible()->get_name());
  EXPECT_EQ(CurrencySelector::kHeight, field.get_allocated_height());
}

TEST_F(CurrencySelectorTest, FollowsTheCodeItsOwnerPassesAgain) {
  auto& field = show("EUR");
  // A code set by the owner updates the field without calling the change callback.
  field.setCode("GBP");
  EXPECT_EQ("GBP", field.selectedCode());
  EXPECT_EQ(Currency::getByCode("GBP").flag() + " GBP", field.shownText());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(CurrencySelectorTest, ACodeOutsideTheTableShowsTheDollarAndKeepsTheOwnersCode) {
  auto& field = show("XYZ");
  // The shown text falls back to USD, but selectedCode keeps XYZ, and the picker ticks no row, not
  // even USD.
  EXPECT_EQ(kUsFlag + " USD", field.shownText());
  EXPECT_EQ("XYZ", field.selectedCode());
  auto& picker = openPicker();
  EXPECT_EQ(nullptr, WidgetFinder::findByName(picker, "currency_tick_USD"));
}

TEST_F(CurrencySelectorTest, PickerListsTheDefaultStarsInTableOrderFirst) {
  show("EUR");
  auto& picker = openPicker();
  EXPECT_EQ("Select Currency", WidgetFinder::labelText(picker, "picker_title"));
  EXPECT_EQ("Starred", WidgetFinder::labelText(picker, "currency_section_starred"));
  EXPECT_EQ("All Currencies", WidgetFinder::labelText(picker, "currency_section_all"));
  // The default stars are USD, EUR and GBP, and the list of 37 codes opens with them in table
  // order before the remaining codes.
  EXPECT_EQ((std::vector<std::string>{"USD", "EUR", "GBP"}), picker.starredCodes());
  const auto listed = picker.listedCodes();
  ASSERT_EQ(37u, listed.size());
  EXPECT_EQ((std::vector<std::string>{"USD", "EUR", "GBP", "JPY", "CHF"}), codesOf(listed, 0, 5));
  EXPECT_EQ("EUR - Euro", std::string(WidgetFinder::requireByName(picker, "currency_row_EUR").get_accessible()->get_name()));
  EXPECT_NE(nullptr, WidgetFinder::findLabelWithText(picker, "EUR - Euro"));
  EXPECT_NE(nullptr, WidgetFinder::findByName(picker, "currency_tick_EUR"));
  // EUR has exactly one row, so a starred code is not listed again under All Currencies.
  EXPECT_EQ(1u, WidgetFinder::findAllByName(picker, "currency_row_EUR").size());
  // Star buttons are named after the action they would take: Unstar for a starred code, Star for
  // any other.
  EXPECT_EQ("Unstar EUR", WidgetFinder::requireByName(picker, "currency_star_EUR").get_accessible()->get_name());
  EXPECT_EQ("Star JPY", WidgetFinder::requireByName(picker, "currency_star_JPY").get_accessible()->get_name());
}

TEST_F(CurrencySelectorTest, PickerIsThreeQuartersOfTheWindowHigh) {
  show("EUR");
  auto& picker = openPicker();
  EXPECT_EQ(600, picker.get_allocated_height());
  // The height is three quarters of the window (800 × 0.75 = 600) but leaves at least 60 pixels
  // free above it, so a 200-pixel window gets 140 rather than 150.
  EXPECT_EQ(600, CurrencyPicker::panelHeight(800));
  EXPECT_EQ(140, CurrencyPicker::panelHeight(200));  // 60 stay free above
}

// The ticked row keeps its star in the column of every other row's star.
TEST_F(CurrencySelectorTest, TheTickedRowsStarStaysInTheStarColumn) {
  show("GBP");
  auto& picker = openPicker();
  ASSERT_TRUE(testkit::waitForNextFrame(picker));
  // The x of the USD star inside the picker is the reference column. GBP is the ticked row here,
  // and JPY and ISK are unstarred rows.
  const int column = testkit::placeWithin(WidgetFinder::requireByName(picker, "currency_star_USD"), picker).get_x();
  for (const char* code : {"GBP", "JPY", "ISK"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(column, testkit::placeWithin(WidgetFinder::requireByName(picker, std::string("currency_star_") + code),
                                           picker).get_x());
  }
}

TEST_F(CurrencySelectorTest, WithNoStarredCurrencyThePickerListsTheWholeTableUnderAllCurrencies) {
  // An empty JSON array as the stored list removes the Starred section entirely, and the listing
  // then follows Currency::currencies() order.
  world_.setPreference(keys::kUserStarredCurrencies, "[]");
  show("EUR");
  auto& picker = openPicker();
  EXPECT_EQ(nullptr, WidgetFinder::findByName(picker, "currency_section_starred"));
  EXPECT_TRUE(picker.starredCodes().empty());
  std::vector<std::string> tableOrder;
  for (const Currency& currency : Currency::currencies()) {
    tableOrder.push_back(currency.code());
    EXPECT_EQ(1u, WidgetFinder::findAllByName(picker, "currency_row_" + currency.code()).size()) << currency.code();
  }
  EXPECT_EQ(37u, tableOrder.size());
  EXPECT_EQ(tableOrder, picker.listedCodes());
}

TEST_F(CurrencySelectorTest, StarringMovesTheRowAtOnceStoresTheListAndKeepsThePickerAndTheTick) {
  show("CHF");
  auto& picker = openPicker();
  ASSERT_NE(nullptr, WidgetFinder::findByName(picker, "currency_tick_CHF"));
  WidgetFinder::click(WidgetFinder::requireByName(picker, "currency_star_CHF"));
  // Starring leaves the sheet open; the row has moved once four starred codes are listed.
  ASSERT_TRUE(pumpUntil([&] { return picker.starredCodes().size() == 4; }));
  EXPECT_EQ((std::vector<std::string>{"USD", "EUR", "GBP", "CHF"}), picker.starredCodes());
  // The picker lists starred codes in table order, while the provider and the stored JSON keep EUR
  // first.
  EXPECT_EQ((std::vector<std::string>{"EUR", "USD", "GBP", "CHF"}),
            world_.container().read(starredCurrenciesProvider));
  // Pending preferences are written out first, so that AppStorage reads what the provider holds.
  world_.flushPreferences();
  EXPECT_EQ(R"(["EUR","USD","GBP","CHF"])", AppStorage::getString(keys::kUserStarredCurrencies));
  EXPECT_TRUE(pickerOpen());
  EXPECT_EQ(&picker, world_.modalHost().topContent());
  // The tick stays on CHF in a single row, the selection is unchanged, and no change is reported.
  EXPECT_NE(nullptr, WidgetFinder::findByName(picker, "currency_tick_CHF"));
  EXPECT_EQ(1u, WidgetFinder::findAllByName(picker, "currency_tick_CHF").size());
  EXPECT_EQ("CHF", selector_->selectedCode());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(CurrencySelectorTest, TappingARowHandsTheCodeBackAndCloses) {
  auto& field = show("EUR");
  auto& picker = openPicker();
  auto& row = WidgetFinder::requireByName(picker, "currency_row_JPY");
  EXPECT_EQ("JPY - Japanese Yen", std::string(row.get_accessible()->get_name()));
  // Activating a row reports JPY once through the callback, closes the picker and updates the
  // field's text.
  ASSERT_TRUE(WidgetFinder::activate(row));
  ASSERT_TRUE(pumpUntil([&] { return !changes_.empty(); }));
  EXPECT_EQ(std::vector<std::string>{"JPY"}, changes_);
  EXPECT_FALSE(pickerOpen());
  EXPECT_EQ("JPY", field.selectedCode());
  EXPECT_EQ(Currency::getByCode("JPY").flag() + " JPY", field.shownText());
}

TEST_F(CurrencySelectorTest, DismissingThePickerChangesNothing) {
  auto& field = show("EUR");
  openPicker();
  // dismissTop closes the sheet as a tap on the scrim would; pumping pending events lets the close
  // finish before the depth is read.
  ASSERT_TRUE(world_.modalHost().dismissTop());
  ASSERT_TRUE(testkit::pumpPending());
  EXPECT_FALSE(pickerOpen());
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ("EUR", field.selectedCode());
}

}  // namespace
}  // namespace vandrelle
