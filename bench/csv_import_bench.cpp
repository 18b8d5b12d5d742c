// A bank file of 100,000 rows and ten columns (about 13 MB): decoded to
// cells, and read on to typed rows through the column finder and the number
// and date parsers, as an import reads it before touching the store.
//
// Each figure is the median of runs in fresh processes, one run each: an
// import runs once in a process whose memory is new, and on a fresh page the
// first touch costs more than the decoding itself, which a loop in one
// process would hide by reusing what the last round freed. The file is made
// in the child before its clock runs and handed over as an import hands over
// the text it read. Beside the wall time it prints the process's processor
// time (user and system, page faults included), which other work on the
// machine does not stretch. A timed program; ctest runs it once, small, as a check.
//
//   build/bench/csv_import_bench

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "app/services/data_exchange/csv_header_helpers.h"
#include "app/services/data_exchange/date_order.h"
#include "app/services/data_exchange/flexible_date.h"
#include "app/services/data_exchange/flexible_number.h"
#include "app/services/data_exchange/transaction_columns.h"
#include "platform/csv/csv_reader.h"

namespace {

using namespace vandrelle;
using Stopwatch = std::chrono::steady_clock;

const int kRows = bench::sizeFor(100'000, 2000);
const int kRuns = bench::sizeFor(9, 1);
constexpr std::size_t kBytesPerRowAtMost = 160;

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Semicolons, decimal commas, day-first dates and quoted descriptions, as
// European banks write them. Reserved whole, so that making it frees no
// memory the timed step could reuse.
std::string bankFile() {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> day(1, 28), month(1, 12), cents(0, 999'999), pick(0, 3);
  const char* payees[] = {"POS ESSELUNGA MILANO 1234", "\"Pagamento; H&M \"\"Corso\"\"\"", "BONIFICO STIPENDIO",
                          "Amazon Marketplace EU SARL"};
  const char* categories[] = {"Groceries", "Shopping", "Salary", "Other"};
  std::string text;
  text.reserve(kRows * kBytesPerRowAtMost);
  text += "Booking Date;Value Date;Description;Amount;Balance;Currency;Account;Category;Type;Reference\n";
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

struct TypedRow {
  std::optional<LocalDateTime> date;
  double amount = 0;
  double balance = 0;
};

void decodeToCells(std::string text) {
  const CsvTable rows = decodeCsv(std::move(text));
  if (rows.size() != kRows + 1) std::fprintf(stderr, "decoded %zu records\n", rows.size());
}

void readTypedRows(std::string text) {
  const CsvTable rows = decodeCsv(std::move(text));
  std::vector<std::string> headers;
  for (std::string_view cell : rows.front()) headers.push_back(normalizeHeader(cell));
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
  if (typed.size() != kRows || !typed.back().date) std::fprintf(stderr, "typed rows went wrong\n");
}

struct Step {
  const char* name;
  const char* label;
  void (*run)(std::string text);
  double barMilliseconds;
};

const Step kSteps[] = {
    {"cells", "decoded to cells", decodeToCells, 60},
    {"typed", "to typed rows (number and date parsers)", readTypedRows, 150},
};

double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Figure {
  double wall = -1;
  double processor = -1;
};

// In a process of its own: one timed run of the step; prints its wall and
// processor milliseconds.
int runOnce(const Step& step) {
  std::string text = bankFile();
  const auto start = Stopwatch::now();
  const double processorStart = processorMilliseconds();
  step.run(std::move(text));
  const double processor = processorMilliseconds() - processorStart;
  std::printf("%.3f %.3f\n", std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count(), processor);
  return 0;
}

Figure runInAFreshProcess(const Step& step) {
  const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
  FILE* child = popen((self + " --once " + step.name).c_str(), "r");
  Figure figure;
  if (!child) return figure;
  if (std::fscanf(child, "%lf %lf", &figure.wall, &figure.processor) != 2) figure = {};
  pclose(child);
  return figure;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void report(const Step& step) {
  std::vector<double> wall, processor;
  for (int i = 0; i < kRuns; ++i) {
    const Figure figure = runInAFreshProcess(step);
    wall.push_back(figure.wall);
    processor.push_back(figure.processor);
  }
  const double wallMedian = median(wall);
  std::printf("  %-42s median %7.2f ms (min %7.2f, max %7.2f), processor %7.2f ms   (bar %.0f ms)%s\n", step.label,
              wallMedian, *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()),
              median(processor), step.barMilliseconds, wallMedian >= step.barMilliseconds ? "  OVER" : "");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
    for (const Step& step : kSteps) {
      if (std::strcmp(argv[2], step.name) == 0) return runOnce(step);
    }
    return 2;
  }
  std::printf("bank file of %d rows, ten columns, %.1f MB; median of %d fresh processes\n", kRows,
              static_cast<double>(bankFile().size()) / 1e6, kRuns);
  for (const Step& step : kSteps) report(step);
  return 0;
}
