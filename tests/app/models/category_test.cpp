/*
 * Tests Category's built-in list, how user categories are appended and filtered, lookup by name,
 * and the JSON map form with its icon and colour fields. Custom categories live in static state
 * shared by all tests, so the fixture resets them to empty before and after each test.
 * userCategory builds an entry with a fixed icon and colour, optionally marked as an investment.
 * idsOf reduces a list to its ids so that whole lists can be compared at once.
 */
#include "app/models/category.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

class CategoryTest : public ::testing::Test {
 protected:
  void SetUp() override { Category::setCustomCategories({}); }
  void TearDown() override { Category::setCustomCategories({}); }
};

Category userCategory(const std::string& id, const std::string& name, bool isInvestment = false) {
  return Category(id, name, IconGlyph(0xE000), ArgbColor(0xFF123456), isInvestment, false);
}

std::vector<std::string> idsOf(const std::vector<Category>& categories) {
  std::vector<std::string> ids;
  for (const auto& category : categories) ids.push_back(category.id());
  return ids;
}

TEST_F(CategoryTest, DefaultsInOrder) {
  // There are 21 defaults; the last, uncategorized, is the fallback for name lookups below.
  const std::vector<std::string> expected{
      "salaries",      "dividends_checking", "gifts_received", "others_income",  "housing_utilities",
      "groceries",     "restorants_bars",    "transports",     "shopping",       "entertainment",
      "travel",        "health",             "education",      "pets",           "gifts_given",
      "subscriptions", "debt_repayment",     "others_expense", "transfers",      "transfers_income",
      "uncategorized"};
  const auto& defaults = Category::defaultCategories();
  EXPECT_EQ(expected, idsOf(defaults));
  for (const auto& category : defaults) EXPECT_FALSE(category.isInvestment()) << category.id();
  const auto& salary = defaults.front();
  EXPECT_EQ("Salary", salary.name());
  // 0xF02C7 is 983751 in decimal, the iconCodePoint that the map test expects; the colour
  // 0xFF4CAF50 likewise appears there as 4283215696.
  EXPECT_EQ(0xF02C7u, salary.icon().codePoint());
  EXPECT_EQ("MaterialIcons", salary.icon().fontFamily());
  EXPECT_EQ(0xFF4CAF50u, salary.color().value());
  EXPECT_TRUE(salary.isIncome());
  const auto& uncategorized = defaults.back();
  EXPECT_TRUE(uncategorized.icon().mirroredInRightToLeft());
  EXPECT_FALSE(salary.icon().mirroredInRightToLeft());
  EXPECT_EQ(0xF7E4u, uncategorized.icon().codePoint());
  EXPECT_FALSE(uncategorized.isIncome());
}

TEST_F(CategoryTest, AllAndCheckingCategoriesAppendUserEntries) {
  Category::setCustomCategories({userCategory("rent", "Rent"), userCategory("etf", "ETF", true)});
  const auto all = Category::allCategories();
  // The 21 defaults plus both user entries, appended in the order given.
  ASSERT_EQ(23u, all.size());
  EXPECT_EQ("rent", all[21].id());
  EXPECT_EQ("etf", all[22].id());
  const auto checking = Category::checkingCategories();
  // There are 22 entries with rent last, so etf, the investment entry, is left out.
  ASSERT_EQ(22u, checking.size());
  EXPECT_EQ("rent", checking.back().id());
}

TEST_F(CategoryTest, NameLookupIgnoresCasePrefersDefaultsAndFallsBackToUncategorized) {
  // my_travel shares the name Travel with a default, to show that the default wins a name clash.
  Category::setCustomCategories(
      {userCategory("my_travel", "Travel"), userCategory("rent", "Rent"), userCategory("epargne", "Épargne")});
  struct Case {
    const char* name;
    const char* expectedId;
  };
  // Matching ignores case, also for É, but not added spaces: "Groceries " falls back to
  // uncategorized, as do empty and unknown names.
  const Case cases[] = {
      {"groceries", "groceries"},
      {"GROCERIES", "groceries"},
      {"Groceries", "groceries"},
      {"Others", "others_income"},
      {"Transfers", "transfers"},
      {"Travel", "travel"},
      {"rent", "rent"},
      {"ÉPARGNE", "epargne"},
      {"", "uncategorized"},
      {"No Such Category", "uncategorized"},
      {"Groceries ", "uncategorized"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expectedId, Category::getByName(c.name).id()) << '"' << c.name << '"';
}

TEST_F(CategoryTest, UserEntriesAreFoundOnlyOnceSet) {
  // Before being set, Rent is unknown and resolves to uncategorized.
  EXPECT_EQ("uncategorized", Category::getByName("Rent").id());
  Category::setCustomCategories({userCategory("rent", "Rent")});
  EXPECT_EQ("rent", Category::getByName("Rent").id());
}

TEST_F(CategoryTest, MapFormKeysInOrderAndRoundTrip) {
  const auto& salary = Category::defaultCategories().front();
  const auto map = salary.toMap();
  // The code point and colour are written as decimal numbers, and the keys keep the order toMap
  // inserts them.
  EXPECT_EQ(
      R"({"id":"salaries","name":"Salary","iconCodePoint":983751,"iconFontFamily":"MaterialIcons",)"
      R"("colorValue":4283215696,"isInvestment":false,"isIncome":true})",
      map.dump());
  const auto back = Category::fromMap(map);
  EXPECT_EQ(map, back.toMap());

  // A glyph with no font family writes iconFontFamily as JSON null rather than leaving the key
  // out.
  const Category noFont("x", "X", IconGlyph(1, std::nullopt), ArgbColor(0), true, false);
  EXPECT_TRUE(noFont.toMap().at("iconFontFamily").is_null());
}

TEST_F(CategoryTest, FromMapReadsOptionalFieldsAndColour) {
  // isIncome, isInvestment and iconFontFamily are missing and read as false, false and no font.
  const auto category = Category::fromMap(nlohmann::ordered_json::parse(
      R"({"id":"side","name":"Side Job","iconCodePoint":57344,"colorValue":4283215696})"));
  EXPECT_FALSE(category.isIncome());
  EXPECT_FALSE(category.isInvestment());
  EXPECT_FALSE(category.icon().fontFamily());
  EXPECT_EQ(0xFF4CAF50u, category.color().value());
  // Each channel is its byte of 0xFF4CAF50 divided by 255: alpha 0xFF gives 1.0, and red 0x4C
  // gives 76/255.
  EXPECT_DOUBLE_EQ(1.0, category.color().alpha());
  EXPECT_DOUBLE_EQ(0x4C / 255.0, category.color().red());
  EXPECT_DOUBLE_EQ(0xAF / 255.0, category.color().green());
  EXPECT_DOUBLE_EQ(0x50 / 255.0, category.color().blue());

  const auto nulls = Category::fromMap(nlohmann::ordered_json::parse(
      R"({"id":"a","name":"A","iconCodePoint":1,"iconFontFamily":null,"colorValue":0,"isInvestment":null,"isIncome":true})"));
  EXPECT_TRUE(nulls.isIncome());
  EXPECT_FALSE(nulls.isInvestment());
}

TEST_F(CategoryTest, FromMapRejectsWrongTypes) {
  // The cases are: a missing id, a numeric id, a null name, a string and a fractional code point,
  // a missing colorValue, a string isIncome, and an array instead of an object.
  const char* maps[] = {
      R"({"name":"A","iconCodePoint":1,"colorValue":0})",
      R"({"id":7,"name":"A","iconCodePoint":1,"colorValue":0})",
      R"({"id":"a","name":null,"iconCodePoint":1,"colorValue":0})",
      R"({"id":"a","name":"A","iconCodePoint":"1","colorValue":0})",
      R"({"id":"a","name":"A","iconCodePoint":1.5,"colorValue":0})",
      R"({"id":"a","name":"A","iconCodePoint":1})",
      R"({"id":"a","name":"A","iconCodePoint":1,"colorValue":0,"isIncome":"yes"})",
      R"(["a"])",
  };
  for (const char* text : maps) {
    EXPECT_THROW(Category::fromMap(nlohmann::ordered_json::parse(text)), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace vandrelle
