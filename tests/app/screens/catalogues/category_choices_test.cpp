/*
 * Checks the choice tables and helpers behind the new category sheet without building any widgets.
 * `kColors` and `kIcons` are checked for order, size and distinct code points. `newCategory` is
 * checked for how it trims the typed name, builds an id from the given milliseconds, falls back to
 * the first colour and icon, and refuses blank names. `categoriesOfTab` is checked to filter by
 * kind while keeping the input order.
 */
#include "app/screens/catalogues/category_choices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vandrelle::category_choices {
namespace {

// Arbitrary milliseconds; only their digits matter, since they appear unchanged in the id.
constexpr std::int64_t kMilliseconds = 1765720800123;

TEST(CategoryChoices, OffersTheEightColoursWithGreenFirst) {
  const std::vector<std::uint32_t> expected = {0xFF4CAF50, 0xFF2196F3, 0xFF9C27B0, 0xFFF44336,
                                               0xFFFF9800, 0xFF00BCD4, 0xFFE91E63, 0xFF607D8B};
  ASSERT_EQ(expected.size(), kColors.size());
  // Each colour's name is streamed with a failure so the wrong entry is named.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], kColors[i].argb) << kColors[i].name;
}

TEST(CategoryChoices, OffersSixteenDistinctIconsOfThePackagedFontWithCategoryFirst) {
  ASSERT_EQ(16u, kIcons.size());
  EXPECT_EQ(0xE574u, kIcons[0].codePoint);
  EXPECT_STREQ("category", kIcons[0].name);
  EXPECT_EQ(0xE91Du, kIcons[8].codePoint);
  EXPECT_STREQ("pets", kIcons[8].name);
  std::set<std::uint32_t> distinct;
  for (const auto& icon : kIcons) distinct.insert(icon.codePoint);
  // The set's size equals the table's size only if no code point repeats.
  EXPECT_EQ(kIcons.size(), distinct.size());
}

TEST(CategoryChoices, NewCategoryTrimsTheNameAndTakesTheTimeForItsId) {
  // Only the name is given; every other field takes its default, which the expectations below
  // record.
  const auto category = newCategory({.typedName = "  Rent  "}, kMilliseconds);
  ASSERT_TRUE(category.has_value());
  EXPECT_EQ("custom_1765720800123", category->id());
  EXPECT_EQ("Rent", category->name());
  EXPECT_EQ(0xFF4CAF50u, category->color().value());
  EXPECT_EQ(0xE574u, category->icon().codePoint());
  EXPECT_EQ(std::optional<std::string>("MaterialIcons"), category->icon().fontFamily());
  EXPECT_FALSE(category->isIncome());
  EXPECT_FALSE(category->isInvestment());
}

TEST(CategoryChoices, NewCategoryKeepsTheChosenKindColourAndIcon) {
  const auto category =
      newCategory({.typedName = "Tips", .isIncome = true, .argb = 0xFF2196F3, .iconCodePoint = 0xE91D}, 7);
  ASSERT_TRUE(category.has_value());
  EXPECT_EQ("custom_7", category->id());
  EXPECT_TRUE(category->isIncome());
  EXPECT_EQ(0xFF2196F3u, category->color().value());
  EXPECT_EQ(0xE91Du, category->icon().codePoint());
}

TEST(CategoryChoices, NewCategoryRefusesANameOfWhiteSpaceOnly) {
  // The cases are the empty string, spaces, a tab and newline, and a no-break space with a space;
  // all must be refused, so the trimming treats the no-break space as blank too.
  for (const char* typed : {"", "   ", "\t \n", "\u00A0 "})
    EXPECT_FALSE(newCategory({.typedName = typed}, kMilliseconds).has_value()) << '"' << typed << '"';
}

TEST(CategoryChoices, CategoriesOfTabKeepTheGivenOrder) {
  const IconGlyph icon(0xE574);
  // The last constructor argument is the income flag: a and c are income and b is an expense.
  const std::vector<Category> visible = {Category("a", "A", icon, ArgbColor(0), false, true),
                                         Category("b", "B", icon, ArgbColor(0), false, false),
                                         Category("c", "C", icon, ArgbColor(0), false, true)};
  const auto income = categoriesOfTab(visible, true);
  ASSERT_EQ(2u, income.size());
  EXPECT_EQ("a", income[0].id());
  EXPECT_EQ("c", income[1].id());
  const auto expenses = categoriesOfTab(visible, false);
  ASSERT_EQ(1u, expenses.size());
  EXPECT_EQ("b", expenses[0].id());
}

}  // namespace
}  // namespace vandrelle::category_choices
