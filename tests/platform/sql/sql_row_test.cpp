/*
 * Tests how SqlRow converts one stored value to each requested kind. It also tests the free
 * `readFlag` and `readReal` functions and the error messages for refused values and unknown
 * columns. Each test builds a one-column row with `rowOf` and reads it back as an integer, real,
 * text or optional value. Table-driven cases pair a stored value with the expected result, or with
 * nullopt when the read must throw.
 */
#include "platform/sql/sql_row.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

SqlRow rowOf(SqlValue value) {
  // The column names sit in a shared vector of constant strings, and here there is a single column
  // named "v".
  return SqlRow(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"v"}), {std::move(value)});
}

struct IntegerCase {
  SqlValue stored;
  std::optional<std::int64_t> expected;  // nullopt: the read throws
};

// Integers come back unchanged. Text is accepted only as a complete decimal integer with no '+',
// no surrounding spaces and within int64 range: the maximum is accepted and one more is refused.
// Reals are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. Out-of-range reals and NaN
// are refused.
const IntegerCase kIntegerCases[] = {
    {SqlValue(std::int64_t{42}), 42},
    {SqlValue(std::string("-7")), -7},
    {SqlValue(std::string("9223372036854775807")), std::numeric_limits<std::int64_t>::max()},
    {SqlValue(std::string("9223372036854775808")), std::nullopt},
    {SqlValue(std::string(" 42")), std::nullopt},
    {SqlValue(std::string("42 ")), std::nullopt},
    {SqlValue(std::string("42abc")), std::nullopt},
    {SqlValue(std::string("+42")), std::nullopt},
    {SqlValue(std::string("")), std::nullopt},
    {SqlValue(2.9), 2},
    {SqlValue(-2.9), -2},
    {SqlValue(1e300), std::nullopt},
    {SqlValue(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
};

TEST(SqlRow, IntegerReadsAcceptOnlyWholeNumbers) {
  for (const auto& c : kIntegerCases) {
    const auto row = rowOf(c.stored);
    // The label names the stored value in a failure message; "?" appears only for NULL.
    const std::string label = row.optionalText("v").value_or("?");
    if (c.expected) {
      EXPECT_EQ(*c.expected, row.integer("v")) << label;
    } else {
      EXPECT_THROW(row.integer("v"), std::runtime_error) << label;
    }
  }
}

struct RealCase {
  SqlValue stored;
  std::optional<double> expected;  // nullopt: the read throws
};

// Text is accepted as a real only if the whole string is a finite number with '.' as the decimal
// mark. It may use an exponent. A comma, nan, inf, overflow such as 1e999, a trailing unit or
// empty text is refused.
const RealCase kRealCases[] = {
    {SqlValue(1.25), 1.25},
    {SqlValue(std::int64_t{5}), 5.0},
    {SqlValue(std::string("1234.5")), 1234.5},
    {SqlValue(std::string("-0.01")), -0.01},
    {SqlValue(std::string("1e3")), 1000.0},
    {SqlValue(std::string("1,5")), std::nullopt},
    {SqlValue(std::string("nan")), std::nullopt},
    {SqlValue(std::string("inf")), std::nullopt},
    {SqlValue(std::string("1e999")), std::nullopt},
    {SqlValue(std::string("12.5kg")), std::nullopt},
    {SqlValue(std::string("")), std::nullopt},
};

TEST(SqlRow, RealReadsAcceptOnlyFiniteNumbers) {
  for (const auto& c : kRealCases) {
    const auto row = rowOf(c.stored);
    const std::string label = row.optionalText("v").value_or("?");
    if (c.expected) {
      EXPECT_DOUBLE_EQ(*c.expected, row.real("v")) << label;
    } else {
      EXPECT_THROW(row.real("v"), std::runtime_error) << label;
    }
  }
}

// A NULL gives nullopt from each optional read and throws from each required read.
TEST(SqlRow, NullIsAbsentForOptionalReadsAndAnErrorOtherwise) {
  const auto row = rowOf(SqlValue(nullptr));
  EXPECT_EQ(std::nullopt, row.optionalInteger("v"));
  EXPECT_EQ(std::nullopt, row.optionalReal("v"));
  EXPECT_EQ(std::nullopt, row.optionalText("v"));
  EXPECT_THROW(row.integer("v"), std::runtime_error);
  EXPECT_THROW(row.real("v"), std::runtime_error);
  EXPECT_THROW(row.text("v"), std::runtime_error);
}

TEST(SqlRow, NumbersReadAsTextUseTheShortestExactForm) {
  EXPECT_EQ("0.1", rowOf(SqlValue(0.1)).text("v"));
  EXPECT_EQ("1250", rowOf(SqlValue(1250.0)).text("v"));
  EXPECT_EQ("-3", rowOf(SqlValue(std::int64_t{-3})).text("v"));
}

struct TextCase {
  SqlValue stored;
  const char* expected;
};

// Doubles print in the shortest form that reads back as the same double. So 0.1 + 0.2 needs 17
// digits, large and small magnitudes switch to exponent form, and text is returned untouched,
// spaces included.
const TextCase kTextCases[] = {
    {SqlValue(0.1 + 0.2), "0.30000000000000004"},
    {SqlValue(1e21), "1e+21"},
    {SqlValue(1e-7), "1e-07"},
    {SqlValue(-0.0), "-0"},
    {SqlValue(-1250.5), "-1250.5"},
    {SqlValue(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
    {SqlValue(std::string("  kept as it is ")), "  kept as it is "},
};

TEST(SqlRow, TextReadsOfNumbersReadBackAsTheSameNumber) {
  for (const auto& c : kTextCases) {
    const auto row = rowOf(c.stored);
    EXPECT_EQ(c.expected, row.text("v"));
    if (std::holds_alternative<double>(c.stored)) {
      // For doubles the printed text is read back with `real` and must equal the stored value
      // exactly.
      EXPECT_EQ(std::get<double>(c.stored), rowOf(SqlValue(row.text("v"))).real("v")) << c.expected;
    }
  }
}

struct FlagCase {
  SqlValue stored;
  std::optional<bool> expected;  // nullopt: the read throws
};

// A flag is true for any nonzero number, including 0.5. Text "0" and "1" are read as numbers,
// while "yes" is refused with StoredValueError.
const FlagCase kFlagCases[] = {
    {SqlValue(std::int64_t{0}), false}, {SqlValue(std::int64_t{2}), true}, {SqlValue(0.0), false},
    {SqlValue(0.5), true},              {SqlValue(std::string("0")), false}, {SqlValue(std::string("1")), true},
    {SqlValue(std::string("yes")), std::nullopt},
};

TEST(StoredValueReading, FlagIsANumberThatIsNotZero) {
  for (const auto& c : kFlagCases) {
    const std::string label = rowOf(c.stored).text("v");
    if (c.expected) {
      EXPECT_EQ(*c.expected, readFlag(c.stored, "v")) << label;
    } else {
      EXPECT_THROW(readFlag(c.stored, "v"), StoredValueError) << label;
    }
  }
}

TEST(StoredValueReading, RefusalNamesTheColumnTheValueAndTheKind) {
  try {
    readReal(SqlValue(std::string("12.5kg")), "transactions.amount");
    FAIL() << "no error";
  } catch (const StoredValueError& error) {
    // The message gives the column name, the value in quotes and the kind that was wanted.
    EXPECT_STREQ("Column transactions.amount holds \"12.5kg\", not a finite number", error.what());
  }
}

TEST(SqlRow, UnknownColumnIsNamedInTheError) {
  try {
    rowOf(SqlValue(nullptr)).at("amount");
    FAIL() << "no error";
  } catch (const std::out_of_range& error) {
    // An unknown column name throws std::out_of_range, not a runtime_error.
    EXPECT_STREQ("No result column named amount", error.what());
  }
}

}  // namespace
}  // namespace vandrelle
