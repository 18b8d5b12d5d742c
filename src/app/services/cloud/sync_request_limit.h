#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace vandrelle {

// The largest request body the backend reads (docs/backend-tables.md): a
// full-state document above it can only be refused, so the exchange does
// not write or send it and the run copies the ledger table by table.
inline constexpr std::uint64_t kBackendRequestLimitBytes = 128u * 1024 * 1024;

// The sync row's `payload_hash` while the user's ledger is kept table by
// table: a device whose document is too large for one request writes it,
// with an empty payload, in place of the last document, so that every device
// of the user copies table by table from then on instead of agreeing on a
// document that no longer holds what the tables do. Never the hash of a
// document, which is 8 hexadecimal digits.
inline constexpr char kTableByTableHash[] = "table-by-table";

// The exchange left the run to the per-table copy: the document is too large
// for one request, or the user's copy is kept table by table.
class SyncGoesTableByTable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

SyncGoesTableByTable documentTooLargeForOneRequest(std::uint64_t bytes);
SyncGoesTableByTable cloudCopyKeptTableByTable();
bool goesTableByTable(std::exception_ptr error);

// Whether a document of that estimate (sync_document_size.h) may go as one
// request: within kBackendRequestLimitBytes and smaller than every document
// that the backend refused as too large (413) in this process, since a
// server may read less than the limit above. Estimates are compared with
// estimates. Threads: any.
bool fullStateFitsOneRequest(std::uint64_t estimatedBytes);
// Notes that the backend refused the document of that estimate as too large.
void noteFullStateRefusedAsTooLarge(std::uint64_t estimatedBytes);
// Forgets the refusals (a fresh engine, tests only).
void forgetFullStateRefusals();

}  // namespace vandrelle
