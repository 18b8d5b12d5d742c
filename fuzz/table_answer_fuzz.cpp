// Table answers of the backend and the rows the sync pulls from them: the
// answer's rows (rowsOfReadAnswer) read by the pull's row readers. A row
// read becomes the same remote row when it is built, read and built again;
// an answer or row refused is a RestError or CloudRowError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/services/cloud/cloud_row_fields.h"
#include "app/services/cloud/sync_service.h"
#include "fuzz/fuzz_check.h"
#include "platform/backend/rest_answer.h"
#include "platform/backend/rest_error.h"
#include "platform/clock/iso_date_time.h"

namespace {

constexpr char kPulledUser[] = "u1";

template <class Record>
void requireRebuiltRowIsTheSame(const nlohmann::json& row, Record (*read)(const nlohmann::json&),
                                nlohmann::json (*build)(const Record&, const std::string&)) {
  const auto built = build(read(row), kPulledUser);
  vandrelle::fuzz::requireProperty(build(read(built), kPulledUser) == built,
                                   "a pulled row built, read and built again is the same row");
}

void readPulledRow(const std::string& table, const nlohmann::json& row) {
  using vandrelle::SyncService;
  if (table == "accounts") {
    requireRebuiltRowIsTheSame(row, &SyncService::accountFromCloudRow, &SyncService::accountToCloudRow);
  } else if (table == "investment_holdings") {
    requireRebuiltRowIsTheSame(row, &SyncService::holdingFromCloudRow, &SyncService::holdingToCloudRow);
  } else if (table == "transactions") {
    requireRebuiltRowIsTheSame(row, &SyncService::transactionFromCloudRow, &SyncService::transactionToCloudRow);
  } else if (table == "account_snapshots") {
    (void)SyncService::accountSnapshotCompanionFromCloudRow(row);
  } else {
    (void)SyncService::holdingSnapshotCompanionFromCloudRow(row);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vandrelle::Clock::setNowForTesting(vandrelle::localDateTime(2024, 4, 15, 12, 0));
  return 0;
}

// The first byte picks the table and the answer's status, the rest is its body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vandrelle;
  if (size == 0) return 0;
  static const std::string kTables[] = {"accounts", "investment_holdings", "transactions", "account_snapshots",
                                        "holding_snapshots"};
  const std::string& table = kTables[data[0] % 5];
  const HttpResponse response{.status = data[0] & 0x80 ? 400 : 200,
                              .body = std::string(reinterpret_cast<const char*>(data + 1), size - 1)};
  nlohmann::json rows;
  try {
    rows = rowsOfReadAnswer(response, table, 1000);
  } catch (const RestError&) {
    return 0;
  }
  fuzz::requireProperty(response.status == 200 && rows.is_array() && rows.size() <= 1000,
                        "an answer read is a list of at most `limit` rows");
  for (const auto& row : rows) {
    fuzz::requireProperty(row.is_object(), "every row read is an object");
    try {
      readPulledRow(table, row);
    } catch (const CloudRowError&) {
      // A value of the wrong type: the pull reports it and stores nothing.
    }
  }
  return 0;
}
