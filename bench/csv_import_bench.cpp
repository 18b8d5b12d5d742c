// A bank file of 100,000 rows and ten columns (about 10 MB): decoded to
// cells, and read on to typed rows through the column finder and the number
// and date parsers, as an import reads it before touching the store.

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/services/exchange/csv_header_helpers.h"
#include "app/services/exchange/date_order.h"
#include "app/services/exchange/flexible_date.h"
#include "app/services/exchange/flexible_number.h"
#include "app/services/exchange/transaction_columns.h"
#include "platform/csv/csv_reader.h"

namespace vandrelle {
namespace {

constexpr int kRows = 100'000;

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Semicolons, decimal commas, day-first dates and quoted descriptions, as
// European banks write them.
std::string bankFile() {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> day(1, 28), month(1, 12), cents(0, 999'999), pick(0, 3);
  const char* payees[] = {"POS ESSELUNGA MILANO 1234", "\"Pagamento; H&M \"\"Corso\"\"\"", "BONIFICO STIPENDIO",
                          "Amazon Marketplace EU SARL"};
  const char* categories[] = {"Groceries", "Shopping", "Salary", "Other"};
  std::string text =
      "Booking Date;Value Date;Description;Amount;Balance;Currency;Account;Category;Type;Reference\n";
  for (int i = 0; i < kRows; ++i) {
    const std::string date = twoDigits(day(random)) + "/" + twoDigits(month(random)) + "/2024";
    const int amount = cents(random);
    text += date + ";2024-" + twoDigits(month(random)) + "-" + twoDigits(day(random)) + ";" + payees[pick(random)] +
            ";" + (amount % 3 == 0 ? "-" : "") + std::to_string(amount / 100) + "," + twoDigits(amount % 100) +
            ";1.234.567,89;EUR;IT60X0542811101000000123456;" + categories[pick(random)] + ";" +
            (amount % 3 == 0 ? "expense" : "income") + ";TRN" + std::to_string(1'000'000 + i) + "\n";
  }
  return text;
}

const std::string& file() {
  static const std::string text = bankFile();
  return text;
}

struct TypedRow {
  std::optional<LocalDateTime> date;
  double amount = 0;
  double balance = 0;
};

void BM_DecodeBankFile(benchmark::State& state) {
  state.counters["megabytes"] = static_cast<double>(file().size()) / 1e6;
  for (auto _ : state) {
    const auto rows = decodeCsv(file());
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_DecodeBankFile)->Unit(benchmark::kMillisecond);

void BM_BankFileToTypedRows(benchmark::State& state) {
  file();  // made before the clock runs
  for (auto _ : state) {
    const auto rows = decodeCsv(file());
    std::vector<std::string> headers;
    for (const auto& cell : rows.front()) headers.push_back(normalizeHeader(cell));
    const TransactionColumns columns = findTransactionColumns(headers);
    DateOrderVote vote;
    for (std::size_t r = 1; r < rows.size(); ++r) vote.add(readCell(rows[r], columns.date));
    std::vector<TypedRow> typed;
    typed.reserve(rows.size());
    for (std::size_t r = 1; r < rows.size(); ++r) {
      typed.push_back({parseFlexibleDate(readCell(rows[r], columns.date), vote.order()),
                       parseFlexibleNumber(readCell(rows[r], columns.amount)),
                       parseFlexibleNumber(readCell(rows[r], 4))});
    }
    benchmark::DoNotOptimize(typed);
  }
}
BENCHMARK(BM_BankFileToTypedRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vandrelle

BENCHMARK_MAIN();
