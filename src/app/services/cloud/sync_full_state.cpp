#include "app/services/cloud/sync_service.h"

#include "app/services/cloud/sync_agreement.h"
#include "app/services/cloud/sync_ancestor.h"
#include "app/services/cloud/sync_document_counts.h"
#include "app/services/cloud/sync_document_merge.h"
#include "app/services/cloud/sync_document_size.h"
#include "app/services/cloud/sync_dropped_preferences.h"
#include "app/services/cloud/sync_exchange_decision.h"
#include "app/services/cloud/sync_executor.h"
#include "app/services/cloud/sync_local_document.h"
#include "app/services/cloud/sync_merged_import.h"
#include "app/services/cloud/sync_refused_copy.h"
#include "app/services/cloud/sync_remote_row.h"
#include "app/services/cloud/sync_request_limit.h"
#include "app/services/cloud/sync_safety_copies.h"
#include "app/services/ledger/database_service.h"
#include "platform/backend/rest_error.h"

namespace vandrelle {
namespace {

// One exchange: the local side as exported (and its size as estimated
// before), the agreed state, and the remote row's head (none when there is
// no row).
struct ExchangeSides {
  const std::string& userId;
  std::uint64_t estimatedBytes;
  const LocalSyncDocument& local;
  const SyncAgreement& agreed;
  const std::optional<RemoteSyncRowHead>& remote;
};

// One document stands for both sides once they hold the same.
SyncFullStateResult bothSides(SyncDocumentCounts counts) {
  return SyncFullStateResult{.localAccounts = counts.accounts,
                             .localTransactions = counts.transactions,
                             .remoteAccounts = counts.accounts,
                             .remoteTransactions = counts.transactions};
}

// After a committed import the store holds exactly the document's rows.
SyncDocumentCounts storedCounts() {
  return DatabaseService::database().run([](SqlSession& session) { return countStoredDocumentRows(session); }).wait();
}

// The agreed state: its hash and stamp, and the document itself beside the
// store, the next merge's ancestor. The ancestor goes first, so an
// agreement never names a document that was not kept.
void agreeOn(const std::string& userId, const std::string& hash, std::string_view document, LocalDateTime stamp,
             const SyncAncestorDeletions* known = nullptr) {
  keepSyncAncestor(userId, hash, document, known);
  storeSyncAgreement(userId, hash, stamp);
}

// A remote copy that holds unagreed data is fetched and kept before the
// upsert replaces it; a row whose payload turns out missing holds nothing.
std::string keepRemoteCopy(const ExchangeSides& sides) {
  if (!sides.remote || !holdsUnagreedData(sides.remote->payloadHash, sides.agreed.baseHash)) return "";
  if (const auto payload = fetchRemoteSyncPayload(sides.userId))
    return keepSyncSafetyCopy(kCloudSyncCopyKind, *payload).string();
  return "";
}

// The user's copy is left to the tables, so that every device copies table
// by table from now on (kTableByTableHash); a row already saying so is not
// written again.
void keepCloudCopyTableByTable(const std::string& userId, const std::optional<RemoteSyncRowHead>& remote) {
  if (remote && remote->payloadHash == kTableByTableHash) return;
  SyncService::upsertFullState(userId, std::make_shared<const std::string>(), kTableByTableHash).wait();
}

// A refusal as too large is remembered, so that the next runs go table by
// table without writing the document again.
void upsertDocument(const ExchangeSides& sides, const LocalSyncDocument& document) {
  try {
    SyncService::upsertFullState(sides.userId, document.text, document.hash).wait();
  } catch (const RestError& refused) {
    if (refused.status() != 413) throw;
    noteFullStateRefusedAsTooLarge(sides.estimatedBytes);
    keepCloudCopyTableByTable(sides.userId, sides.remote);
    throw documentTooLargeForOneRequest(document.text->size());
  }
}

SyncFullStateResult push(const ExchangeSides& sides) {
  auto kept = keepRemoteCopy(sides);
  upsertDocument(sides, sides.local);
  agreeOn(sides.userId, sides.local.hash, *sides.local.text, Clock::now());
  auto result = bothSides(sides.local.counts);
  result.keptCopy = std::move(kept);
  return result;
}

std::string keepLocalCopy(const ExchangeSides& sides) {
  if (!sides.local.holdsRows || !holdsUnagreedData(sides.local.hash, sides.agreed.baseHash)) return "";
  return keepSyncSafetyCopy(kLocalSyncCopyKind, *sides.local.text).string();
}

// A row whose payload turns out missing counts as no row: the local store
// is pushed over it. The import replaces the store only while nothing was
// committed since the export, so the copy holds exactly what it replaces;
// otherwise nothing moves and the next run decides.
std::optional<SyncFullStateResult> pull(const ExchangeSides& sides) {
  auto payload = fetchRemoteSyncPayload(sides.userId);
  if (!payload) return push({sides.userId, sides.estimatedBytes, sides.local, sides.agreed, std::nullopt});
  auto kept = keepLocalCopy(sides);
  const auto agreed = std::make_shared<const std::string>(*payload);
  bool imported = false;
  try {
    imported = replaceLocalSyncDocument(std::move(*payload), sides.local);
  } catch (const std::exception& refused) {
    throw refusedCloudCopy(refused.what());
  }
  if (!imported) return std::nullopt;
  // Over an agreed state this side's preferences are the agreed ones, so
  // those the document lacks were deleted there.
  if (!sides.agreed.baseHash.empty())
    removeDroppedSyncPreferences(syncPreferencesMissingFrom(*agreed, sides.local), sides.local);
  // After the import's own preference writes, so these prevail.
  agreeOn(sides.userId, sides.remote->payloadHash, *agreed, sides.remote->updatedAt);
  auto result = bothSides(storedCounts());
  result.keptCopy = std::move(kept);
  return result;
}

// Both sides changed since the agreed state (or none was agreed and both
// hold data): the three-way merge against the agreed document
// (sync_document_merge.h), imported here, then pushed as the new agreed
// state. Before anything is replaced, the local document is kept when the
// merge takes anything from the other side, and the remote one when it
// holds versions the merge set aside for this device's.
std::optional<SyncFullStateResult> merge(const ExchangeSides& sides) {
  auto payload = fetchRemoteSyncPayload(sides.userId);
  if (!payload) return push({sides.userId, sides.estimatedBytes, sides.local, sides.agreed, std::nullopt});
  SyncDocumentMerge merged;
  bool mergedOverAncestor = false;
  try {
    const auto ancestor = readSyncAncestor(sides.userId, sides.agreed.baseHash);
    mergedOverAncestor = ancestor.has_value();
    merged = mergeSyncDocuments(ancestor ? *ancestor : "{}", *sides.local.text, *payload);
  } catch (const std::exception& refused) {
    throw refusedCloudCopy(refused.what());
  }
  std::string kept;
  if (merged.changedOnBoth > 0) kept = keepSyncSafetyCopy(kCloudSyncCopyKind, *payload).string();
  payload.reset();
  const bool takesFromOther = merged.takenFromOther > 0;
  if (takesFromOther) {
    if (sides.local.holdsRows) kept = keepSyncSafetyCopy(kLocalSyncCopyKind, *sides.local.text).string();
    bool imported = false;
    try {
      imported = importMergedSyncDocument(std::move(merged.document), merged, sides.local);
    } catch (const std::exception& refused) {
      throw refusedCloudCopy(refused.what());
    }
    if (!imported) return std::nullopt;
    removeDroppedSyncPreferences(merged.droppedPreferences, sides.local);
  }
  // The store as merged, its balances computed again, is what both agree on.
  const auto after = takesFromOther ? exportLocalSyncDocument() : sides.local;
  upsertDocument(sides, after);
  // The merge found which agreed rows the store no longer holds: the two
  // documents need not be read again for them.
  const SyncAncestorDeletions deleted{sides.agreed.baseHash, std::move(merged.deletedAgreedRows)};
  agreeOn(sides.userId, after.hash, *after.text, Clock::now(), mergedOverAncestor ? &deleted : nullptr);
  auto result = bothSides(after.counts);
  result.mergedChanges = takesFromOther;
  result.keptCopy = std::move(kept);
  return result;
}

std::uint64_t estimateStoredDocumentBytes() {
  return DatabaseService::database()
      .run([](SqlSession& session) { return estimateFullStateDocumentBytes(session); })
      .wait();
}

// A store whose document cannot go as one request is not exported at all;
// an export that turns out larger than the estimate said is not sent.
LocalSyncDocument exportFittingDocument(const std::string& userId, std::uint64_t estimate,
                                        const std::optional<RemoteSyncRowHead>& remote) {
  if (!fullStateFitsOneRequest(estimate)) {
    keepCloudCopyTableByTable(userId, remote);
    throw documentTooLargeForOneRequest(estimate);
  }
  auto local = exportLocalSyncDocument();
  if (local.text->size() > kBackendRequestLimitBytes) {
    noteFullStateRefusedAsTooLarge(estimate);
    keepCloudCopyTableByTable(userId, remote);
    throw documentTooLargeForOneRequest(local.text->size());
  }
  return local;
}

// The row is read first: a copy kept table by table, or a store too large
// for one request, leaves the run to the per-table copy before anything
// of the size of the document is written.
std::optional<SyncFullStateResult> exchange(const std::string& userId) {
  const auto remote = readRemoteSyncRowHead(userId);
  if (remote && remote->payloadHash == kTableByTableHash) throw cloudCopyKeptTableByTable();
  const auto estimate = estimateStoredDocumentBytes();
  const auto local = exportFittingDocument(userId, estimate, remote);
  const auto agreed = readSyncAgreement(userId);
  const ExchangeSides sides{userId, estimate, local, agreed, remote};
  if (!remote) return push(sides);
  const auto move = decideSyncMove(SyncExchangeSides{.base = agreed.baseHash,
                                                     .localHash = local.hash,
                                                     .remoteHash = remote->payloadHash,
                                                     .localHoldsRows = local.holdsRows});
  switch (move) {
    case SyncMove::nothing:
      agreeOn(userId, local.hash, *local.text, remote->updatedAt);
      return bothSides(local.counts);
    case SyncMove::pull:
      return pull(sides);
    case SyncMove::merge:
      return merge(sides);
    case SyncMove::push:
      break;
  }
  return push(sides);
}

}  // namespace

Task<std::optional<SyncFullStateResult>> SyncService::syncFullState(const std::string& userId) {
  return syncExecutor().run([userId] { return exchange(userId); });
}

}  // namespace vandrelle
