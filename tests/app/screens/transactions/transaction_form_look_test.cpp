#include "app/widgets/theme_host.h"
#include "platform/ui/widget_finder.h"
#include "tests/app/screens/transactions/transaction_sheet_fixture.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/screen_test.h"

namespace vandrelle::testkit {
namespace {

class TransactionFormLookTest : public TransactionSheetTest {};

// The currency field is a box of the same size and rounding as the Amount
// entry beside it, on the same line, in both themes.
TEST_F(TransactionFormLookTest, CurrencyFieldMatchesTheAmountBox) {
  const std::vector<Account> accounts = {
      Account({.id = "a", .name = "Everyday checking", .type = "checking", .currency = "EUR"})};
  for (const auto& [theme, name] : kThemes) {
    SCOPED_TRACE(name);
    ThemeHost::instance().apply(*theme());
    auto* panel = openAdd(accounts, std::string("a"));
    ASSERT_NE(nullptr, panel);
    auto& amount = WidgetFinder::requireByName(*panel, "amount_entry");
    auto& currency = WidgetFinder::requireByName(*panel, "currency_field");
    ASSERT_TRUE(waitUntilOnScreen(currency));
    ASSERT_TRUE(waitForNextFrame(currency));
    const auto amountBox = placeWithin(amount, *panel);
    const auto currencyBox = placeWithin(currency, *panel);
    EXPECT_EQ(amountBox.get_y(), currencyBox.get_y());
    EXPECT_EQ(amountBox.get_height(), currencyBox.get_height());

    const auto amountPixels = grabFromScreen(amount);
    const auto currencyPixels = grabFromScreen(currency, std::string("currency_field_") + name + ".png");
    const int right = currencyBox.get_width() - 1;
    const int bottom = currencyBox.get_height() - 1;
    // A rounded corner shows the sheet behind the field, as the entry's does.
    EXPECT_EQ(pixelAt(amountPixels, 0, 0), pixelAt(currencyPixels, 0, 0));
    EXPECT_EQ(pixelAt(amountPixels, 0, 0), pixelAt(currencyPixels, right, bottom));
    // Its edge is the entry's border colour, its inside the entry's fill.
    const int middle = currencyBox.get_height() / 2;
    EXPECT_EQ(pixelAt(amountPixels, 0, middle), pixelAt(currencyPixels, 0, middle));
    EXPECT_EQ(pixelAt(amountPixels, 4, middle), pixelAt(currencyPixels, 4, middle));
    closeAll();
  }
}

}  // namespace
}  // namespace vandrelle::testkit
