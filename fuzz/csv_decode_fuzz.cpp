// The CSV reader of every import: delimiter detection, the "sep=" line and
// the records. What it reads, written back in the system's own dialect and
// read again, gives the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/csv/csv_delimiter.h"
#include "platform/csv/csv_reader.h"
#include "platform/csv/csv_writer.h"

namespace {

std::vector<std::vector<std::string>> recordsOf(const vandrelle::CsvTable& table) {
  std::vector<std::vector<std::string>> records;
  for (std::size_t row = 0; row < table.size(); ++row) {
    auto& cells = records.emplace_back();
    for (const auto cell : table[row]) cells.emplace_back(cell);
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char detected = detectCsvDelimiter(text);
  fuzz::requireProperty(detected == ',' || detected == ';' || detected == '\t' || detected == '|',
                        "the detected delimiter is one of the four candidates");
  (void)readSeparatorLine(text);
  const auto records = recordsOf(decodeCsv(text));

  std::vector<CsvRow> rows;
  for (const auto& record : records) {
    auto& row = rows.emplace_back();
    for (const auto& cell : record) row.emplace_back(cell);
  }
  fuzz::requireProperty(recordsOf(decodeCsv("sep=,\n" + encodeCsv(rows))) == records,
                        "records written back and read again are the same");
  return 0;
}
