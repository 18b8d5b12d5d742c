#include "app/database/column.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

struct GetterCase {
  const char* sqlName;
  const char* getter;
};

const GetterCase kGetterCases[] = {
    {"is_income", "isIncome"},
    {"linked_holding_id", "linkedHoldingId"},
    {"appreciation_rate_period", "appreciationRatePeriod"},
    {"id", "id"},
    {"trailing_", "trailing_"},
    {"before_1st", "before_1st"},
};

// The desktop runs under the user's locale; in Turkish the C library leaves
// "i" alone when changing case, which must not rename a column's field.
TEST(Column, GetterNamesFollowAsciiUnderATurkishLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "tr_TR.UTF-8")) GTEST_SKIP() << "no Turkish locale on this machine";
  std::vector<std::string> getters;
  for (const auto& c : kGetterCases) getters.push_back(lowerCamelCase(c.sqlName));
  std::setlocale(LC_ALL, previous.c_str());
  for (std::size_t i = 0; i < getters.size(); ++i) EXPECT_EQ(kGetterCases[i].getter, getters[i]) << kGetterCases[i].sqlName;
}

}  // namespace
}  // namespace vandrelle
