/*
 * Feeds 20,000 random texts from a fixed seed through the CSV decoder, header normalisation, both
 * column finders and every cell parser, and asserts that nothing escapes but an out-of-range date.
 * Each text's cells are read from one index before the row to one index past it. They also feed a
 * date-order vote whose current order goes to the date parser, so the parser meets orders that
 * change as cells arrive.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/data_exchange/account_type_name.h"
#include "app/services/data_exchange/asset_class_name.h"
#include "app/services/data_exchange/column_finder.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/currency_code.h"
#include "app/services/data_exchange/date_order.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/holding_columns.h"
#include "app/services/data_exchange/transaction_columns.h"
#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

// Characters that steer the decoder and the parsers into their branches,
// beside bytes of any value.
constexpr std::string_view kTelling = "0123456789,.;|\t\"\r\n -+()/:TZz sep=MarJanDec\xE2\x88\x92\xE2\x82\xAC$";

class RandomText {
 public:
  explicit RandomText(unsigned seed) : random_(seed) {}

  std::string next() {
    // Lengths run from 0 to 40 inclusive, so the empty text is tried too.
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 40)(random_);
    // About 30% of texts use bytes of any value; the rest draw only from kTelling.
    const bool anyByte = std::bernoulli_distribution(0.3)(random_);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += anyByte ? static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random_))
                      : kTelling[std::uniform_int_distribution<std::size_t>(0, kTelling.size() - 1)(random_)];
    }
    return text;
  }

 private:
  std::mt19937 random_;
};

// Feeds each text to the decoder and to every cell parser; only the date
// parser may throw, and only for a count beyond the date range.
void exercise(const std::string& text) {
  const auto rows = decodeCsv(text);
  std::vector<std::string> headers;
  if (!rows.empty()) {
    for (std::string_view cell : rows.front()) headers.push_back(normalizeHeader(cell));
  }
  findTransactionColumns(headers);
  findHoldingColumns(headers);
  DateOrderVote vote;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const CsvRecord row = rows[r];
    // Runs from -1 to row.size(), one past each end, so readCell is also fed columns outside the
    // row.
    for (int column = -1; column <= static_cast<int>(row.size()); ++column) {
      const std::string_view cell = readCell(row, column);
      vote.add(cell);
      parseFlexibleNumber(cell);
      normalizeCurrency(cell, "EUR");
      normalizeAccountType(cell, "checking");
      normalizeAssetClass(cell);
      isLiabilityAssetClass(cell);
      // Only std::out_of_range is caught; any other exception reaches ASSERT_NO_THROW and fails
      // the test.
      try {
        parseFlexibleDate(cell, vote.order());
      } catch (const std::out_of_range&) {
      }
    }
  }
}

TEST(RandomInput, DecoderAndParsersTakeAnyBytes) {
  RandomText random(37);
  for (int i = 0; i < 20'000; ++i) {
    const std::string text = random.next();
    // The iteration number names the failing text; seed 37 gives the same sequence on every run.
    ASSERT_NO_THROW(exercise(text)) << i;
  }
}

}  // namespace
}  // namespace vandrelle
