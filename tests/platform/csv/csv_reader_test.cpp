/*
 * Checks decodeCsv on the read dialect. The input may begin with a byte-order mark and a sep= line
 * that fixes the delimiter; otherwise the delimiter is detected among candidates such as comma,
 * semicolon, tab and bar. Quoted fields use doubled quotes, and any mix of line endings is
 * accepted. Records that are blank or hold only bare delimiters are dropped, and nothing else is
 * trimmed. detectCsvDelimiter is also checked on its own.
 */
#include "platform/csv/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/csv/csv_delimiter.h"
#include "tests/platform/csv/decoded_rows.h"

namespace vandrelle {
namespace {

using Rows = testkit::DecodedRows;

struct ReadCase {
  const char* label;
  std::string text;
  Rows rows;
};

// A function-local static, built on first call, because some of its texts are assembled at run
// time.
const std::vector<ReadCase>& readCases() {
  // A sep= line counts only when something follows the = and a line break ends it; otherwise it is
  // data, so sep=; alone is split by the detected semicolon into sep= and an empty cell. Ten
  // leading blank lines leave the detector no delimiter to see, so a;b;c stays one cell. A quote
  // inside a bare field is kept as text, and an unterminated quoted field takes the rest of the
  // input.
  static const std::vector<ReadCase> cases = {
      {"empty text", "", {}},
      {"byte-order mark and sep line", "\xEF\xBB\xBFsep=;\r\nDate;Amount\r\n2024-01-02;1,50",
       {{"Date", "Amount"}, {"2024-01-02", "1,50"}}},
      {"semicolon detected over the comma", "Date;Amount\n2024-01-02;1,50",
       {{"Date", "Amount"}, {"2024-01-02", "1,50"}}},
      {"a tie keeps the comma", "a;b,c", {{"a;b", "c"}}},
      {"detection counts quoted characters", "a|b\n\"x,y,z\"|c", {{"a", "b"}, {"x,y,z", "c"}}},
      {"doubled quote inside a quoted field", "\"a\"\"b\",c", {{"a\"b", "c"}}},
      {"trailing space kept", "\"a \",b", {{"a ", "b"}}},
      {"record of bare delimiters dropped", "a,b\n,,,\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"blank lines dropped", "a\n\n\r\n\nb\n", {{"a"}, {"b"}}},
      {"CR-only lines", "a,b\rc,d\re,f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
      {"mixed line breaks", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"two-character sep delimiter", "sep=::\na::b::c\n1::2,5::3", {{"a", "b", "c"}, {"1", "2,5", "3"}}},
      {"sep delimiter is trimmed", "sep= | \nx|y", {{"x", "y"}}},
      {"sep with nothing after it is data", "sep=\na,b", {{"sep="}, {"a", "b"}}},
      {"sep without a line break is data", "sep=;", {{"sep=", ""}}},
      {"unterminated quote runs to the end", "a,\"b,c\nd", {{"a", "b,c\nd"}}},
      {"tab detected", "Date\tAmount\n2024-01-02\t1,50", {{"Date", "Amount"}, {"2024-01-02", "1,50"}}},
      {"bar detected", "a|b|c\n1|2|3", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"line breaks inside quotes", "\"a\r\nb\",\"c\nd\"\ne,f", {{"a\r\nb", "c\nd"}, {"e", "f"}}},
      {"a lone quote inside a quoted field", "\"a\"b\",c", {{"a\"b", "c"}}},
      {"a quote inside a bare field", "a\"b,c\"", {{"a\"b", "c\""}}},
      {"empty quoted fields", "\"\",\"\"\n\"\",x", {{"", "x"}}},
      {"a trailing delimiter gives an empty last field", "a,b,\nc,d,", {{"a", "b", ""}, {"c", "d", ""}}},
      {"nothing is trimmed", "  a , b  ", {{"  a ", " b  "}}},
      {"quoted field closed by a multi-character delimiter", "sep=;;\n\"a;\";;b", {{"a;", "b"}}},
      {"only the first ten lines decide", std::string(10, '\n') + "a;b;c\na;b;c", {{"a;b;c"}, {"a;b;c"}}},
      {"non-ASCII text", "Città,Caffè €\nÜber,Ωmega", {{"Città", "Caffè €"}, {"Über", "Ωmega"}}},
  };
  return cases;
}

TEST(CsvReader, DecodesTextsInTheReadDialect) {
  for (const auto& c : readCases()) EXPECT_EQ(c.rows, testkit::decodedRows(decodeCsv(c.text))) << c.label;
}

struct DetectCase {
  const char* text;
  char delimiter;
};

// Text with no candidate delimiter at all, whether plain or empty, gets the comma.
const DetectCase kDetectCases[] = {
    {"Date;Amount\n2024-01-02;1,50", ';'},
    {"a;b,c", ','},
    {"a|b\n\"x,y,z\"|c", '|'},
    {"a\tb\tc\n1\t2\t3", '\t'},
    {"plain", ','},
    {"", ','},
    {"a,b,c\r\n1;2;3\r\n4;5;6", ';'},  // 2 + 2 + 2 + 2 beats 2
};

TEST(CsvDelimiter, ScoresTheCandidatesOverTheFirstLines) {
  for (const auto& c : kDetectCases) EXPECT_EQ(c.delimiter, detectCsvDelimiter(c.text)) << c.text;
}

}  // namespace
}  // namespace vandrelle
