/*
 * Keeps, process-wide, the smallest full-state estimate the backend refused as too large, and
 * builds the errors that send a run to the per-table copy. A document fits one request only within
 * the fixed limit and strictly below that smallest refusal, so an estimate equal to a refused one
 * does not fit.
 */
#include "app/services/cloud/sync_request_limit.h"

#include <atomic>
#include <limits>
#include <string>

namespace vandrelle {
namespace {

constexpr std::uint64_t kNoRefusedEstimate = std::numeric_limits<std::uint64_t>::max();

std::atomic<std::uint64_t>& smallestRefusedEstimate() {
  static std::atomic<std::uint64_t> smallest{kNoRefusedEstimate};
  return smallest;
}

// Rounds up to whole megabytes of 1,000,000 bytes: 1,000,001 bytes reads as 2, and 0 reads as 0.
std::string megabytes(std::uint64_t bytes) { return std::to_string((bytes + 999'999) / 1'000'000); }

}  // namespace

SyncGoesTableByTable documentTooLargeForOneRequest(std::uint64_t bytes) {
  return SyncGoesTableByTable("The full-state document (about " + megabytes(bytes) +
                              " MB) is larger than one request to the backend may be");
}

SyncGoesTableByTable cloudCopyKeptTableByTable() {
  return SyncGoesTableByTable("The cloud copy is kept table by table");
}

bool goesTableByTable(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const SyncGoesTableByTable&) {
    return true;
  } catch (...) {
    return false;
  }
}

bool fullStateFitsOneRequest(std::uint64_t estimatedBytes) {
  return estimatedBytes <= kBackendRequestLimitBytes && estimatedBytes < smallestRefusedEstimate();
}

void noteFullStateRefusedAsTooLarge(std::uint64_t estimatedBytes) {
  auto& smallest = smallestRefusedEstimate();
  auto known = smallest.load();
  // On failure compare_exchange_weak reloads known, so the loop lowers the value only while the
  // new estimate is still smaller; a larger refusal leaves it as it is.
  while (estimatedBytes < known && !smallest.compare_exchange_weak(known, estimatedBytes)) {
  }
}

void forgetFullStateRefusals() { smallestRefusedEstimate() = kNoRefusedEstimate; }

}  // namespace vandrelle
