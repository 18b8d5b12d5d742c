/*
 * Checks encodeCsv's write dialect. Cells are comma-separated and rows are joined by a line feed,
 * with none at the end. A cell is quoted only when it holds a comma, quote, CR or LF, or begins or
 * ends with a space. Numbers print with at least one decimal, and a non-finite one is refused.
 */
#include "platform/csv/csv_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vandrelle {
namespace {

struct WriteCase {
  const char* label;
  std::vector<CsvRow> rows;
  const char* text;
};

const std::vector<WriteCase>& writeCases() {
  // 1e20 is written out in full while 1e21 takes an exponent, and 0.000001 stays plain while
  // 1.5e-7 does not. An empty row still adds its line break.
  static const std::vector<WriteCase> cases = {
      {"no rows", {}, ""},
      {"plain texts", {{std::string("Date"), std::string("Amount")}}, "Date,Amount"},
      {"rows without a final line break", {{std::string("a")}, {std::string("b")}}, "a\nb"},
      {"empty cells", {{CsvCell{}, std::string(""), CsvCell{}}}, ",,"},
      {"comma", {{std::string("a,b")}}, "\"a,b\""},
      {"quote doubled", {{std::string("a\"\"b")}}, "\"a\"\"\"\"b\""},
      {"one quote", {{std::string("say \"hi\"")}}, "\"say \"\"hi\"\"\""},
      {"line feed", {{std::string("a\nb")}}, "\"a\nb\""},
      {"carriage return", {{std::string("a\rb")}}, "\"a\rb\""},
      {"leading space", {{std::string(" a")}}, "\" a\""},
      {"trailing space", {{std::string("a ")}}, "\"a \""},
      {"inner space stays bare", {{std::string("a b")}}, "a b"},
      {"tab stays bare", {{std::string("\ta\t")}}, "\ta\t"},
      {"semicolon stays bare", {{std::string("a;b")}}, "a;b"},
      {"non-ASCII stays bare", {{std::string("Caffè €")}}, "Caffè €"},
      {"numbers",
       {{100.0, 0.1, 1e21, 1.5e-7, 1e20, 0.000001, -3.0, 0.0, 12.5}},
       "100.0,0.1,1e+21,1.5e-7,100000000000000000000.0,0.000001,-3.0,0.0,12.5"},
      {"mixed row", {{std::string("Coffee"), -3.5, CsvCell{}, std::string("EUR")}}, "Coffee,-3.5,,EUR"},
      {"an empty row", {{std::string("a")}, {}, {std::string("b")}}, "a\n\nb"},
  };
  return cases;
}

TEST(CsvWriter, WritesCellsInTheWriteDialect) {
  for (const auto& c : writeCases()) EXPECT_EQ(c.text, encodeCsv(c.rows)) << c.label;
}

TEST(CsvWriter, RefusesANumberThatIsNotFiniteNamingItsCell) {
  // The NaN sits in the second row's second cell, and the message counts both from one.
  const std::vector<CsvRow> rows = {{std::string("Amount")},
                                    {std::string("x"), std::numeric_limits<double>::quiet_NaN()}};
  try {
    encodeCsv(rows);
    FAIL() << "a NaN was written";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string("CSV row 2, column 2: the number is not finite and has no text"), error.what());
  }
  EXPECT_THROW(encodeCsv({{std::numeric_limits<double>::infinity()}}), std::invalid_argument);
}

}  // namespace
}  // namespace vandrelle
